/*
 * Collects the steps and the summary that the path view shows for one macro. Both entry points go
 * through macroPath; the edited one then marks the open step and may replace its copy in the
 * result, leaving the table alone.
 */
#include "editors/macro_path_source.h"

#include <algorithm>

#include "data/motor_settings.h"
#include "data/step_table.h"
#include "editors/editor_state.h"

namespace {

MacroPathSource macroPath(const StepTable& stepTable, const MotorSettings& settings, int macro,
                          int count) {
    MacroPathSource source;
    source.steps = macroPathSteps(stepTable, settings, macro, count);
    source.summary.macro = macro;
    source.summary.steps = int(source.steps.size());
    source.summary.macroLength = stepTable.macroLength[macro];
    source.summary.mode = settings.motionMode;
    return source;
}

PathStep typedStep(const MotorSettings& settings, const StepValues& typed) {
    StepEntry entry{};
    entry.flags = startFlags(typed.x, typed.y);
    // posX and posY take only the magnitudes, so startFlags has to be given the signed values.
    entry.posX = magnitude(typed.x);
    entry.posY = magnitude(typed.y);
    entry.speedX = typed.speedX;
    entry.speedY = typed.speedY;
    entry.delay = typed.delay;
    return pathStepOf(entry, settings);
}

}  // namespace

MacroPathSource listedMacroPath(const StepTable& table, const MotorSettings& settings, int macro) {
    return macroPath(table, settings, macro, table.macroLength[macro]);
}

MacroPathSource editedMacroPath(const StepTable& table, const MotorSettings& settings,
                                const EditorPosition& position, const StepValues& typed) {
    const int step = position.currentStep;
    const int macro = position.currentMacro;
    MacroPathSource source =
        macroPath(table, settings, macro, std::max<int>(table.macroLength[macro], step + 1));
    source.summary.highlight = step;
    PathStep& shown = source.steps[std::size_t(step)];
    // Values that would be refused leave the stored step in the picture, still highlighted.
    if (!stepRefusal(typed).ok()) return source;
    const PathStep asTyped = typedStep(settings, typed);
    if (!(asTyped == shown)) {
        shown = asTyped;
        source.summary.typed = true;
    }
    return source;
}
