/*
 * Copies the title with its zero byte; a title of another length fails to compile.
 */
#include "app/title_text.h"

#include <cstring>

void setTitleText(char (&titleText)[TITLE_TEXT_SIZE]) {
    constexpr char title[] = "Stepper Console";
    static_assert(sizeof title == TITLE_TEXT_SIZE);
    std::memcpy(titleText, title, sizeof title);
}
