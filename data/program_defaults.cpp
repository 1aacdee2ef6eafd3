/*
 * Puts the start values into a project: a remembered name for each mode, length 1 for every macro
 * and the same idle step in every table entry. The current path and the edited mark are not
 * touched.
 */
#include "data/program_defaults.h"

#include "data/bounded_text.h"
#include "data/file_state.h"
#include "data/motor_settings.h"
#include "data/step_table.h"

void fillProgramDefaults(Project& project) {
    copyBounded(project.lastEditedFile[SameTime], "new1.dat");
    copyBounded(project.lastEditedFile[DifferentTime], "new2.dat");
    StepTable& stepTable = project.stepTable;
    for (int16_t& length : stepTable.macroLength) length = 1;
    // The ratio fields keep what they hold: they are only ever computed from distances.
    for (StepEntry& e : stepTable.entry) {
        e.posX = 0;
        e.speedX = 1;
        e.posY = 0;
        e.speedY = 1;
        e.delay = 0;
        e.flags = FLAGS_START;
        e.outputLine = 0;
        // The texts are made from the numbers just set, so they must come after them.
        formatPosText(e.posXText, e.posX);
        formatSpeedText(e.speedXText, e.speedX);
        formatPosText(e.posYText, e.posY);
        formatSpeedText(e.speedYText, e.speedY);
        formatDelayText(e.delayText, e.delay);
    }
}
