#include "editors/macro_path_source.h"

#include <algorithm>

#include "data/motor_settings.h"
#include "data/step_table.h"
#include "editors/editor_state.h"

namespace {

MacroPathSource macroPath(int macro, int count) {
    MacroPathSource source;
    source.steps = macroPathSteps(stepTable, motorSettings, macro, count);
    source.summary.macro = macro;
    source.summary.steps = int(source.steps.size());
    source.summary.macroLength = stepTable.macroLength[macro];
    source.summary.mode = MotionMode(motorSettings.motionMode);
    return source;
}

PathStep typedStep(const StepValues& typed) {
    StepEntry entry{};
    entry.flags = startFlags(typed.x, typed.y);
    entry.posX = magnitude(typed.x);
    entry.posY = magnitude(typed.y);
    entry.speedX = typed.speedX;
    entry.speedY = typed.speedY;
    entry.delay = typed.delay;
    return pathStepOf(entry, motorSettings);
}

}  // namespace

MacroPathSource listedMacroPath(int macro) {
    return macroPath(macro, stepTable.macroLength[macro]);
}

MacroPathSource editedMacroPath(const StepValues& typed) {
    const int step = currentStep;
    MacroPathSource source =
        macroPath(currentMacro, std::max<int>(stepTable.macroLength[currentMacro], step + 1));
    source.summary.highlight = step;
    PathStep& shown = source.steps[std::size_t(step)];
    if (!stepRefusal(typed).ok()) return source;
    const PathStep asTyped = typedStep(typed);
    if (!(asTyped == shown)) {
        shown = asTyped;
        source.summary.typed = true;
    }
    return source;
}
