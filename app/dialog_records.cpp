#include "app/dialog_records.h"

// In the order the program has always allocated them.
PortSelectionRecord PortSelection;
ListSelectionRecord ListSelection;
MacroStepRecord MacroStepData;
PositionRecord PositionData;
MacroStepSpeedRecord MacroStepSpeedData;
MotorSetupRecord MotorSetupData;
GotoRecord GotoData;
