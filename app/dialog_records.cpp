#include "app/dialog_records.h"

PortSelectionRecord PortSelection;
ListSelectionRecord ListSelection;
MotorSetupRecord MotorSetupData;
