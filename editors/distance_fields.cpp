/*
 * Adds the input line over the caller's field first, because the label that follows takes a
 * pointer to it, and returns that line.
 */
#include "editors/distance_fields.h"

finalcut::FLineEdit* addPositionX(ConsoleDialog& dialog, char (&field)[POS_TEXT_SIZE]) {
    auto* line = dialog.addInputLine({16, 4, 25, 5}, field);
    dialog.addLabel("Position ~X~:", {2, 4, 15, 5}, line);
    return line;
}

finalcut::FLineEdit* addPositionY(ConsoleDialog& dialog, char (&field)[POS_TEXT_SIZE]) {
    auto* line = dialog.addInputLine({16, 6, 25, 7}, field);
    dialog.addLabel("Position ~Y~:", {2, 6, 14, 7}, line);
    return line;
}
