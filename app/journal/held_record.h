#pragma once
// What the journal tells the account of a restarted console: the last download this PC
// sent to the controller on the port, as far as its journal saw it.

#include "data/file_state.h"
#include "data/motor_settings.h"

class ConsoleJournal;
class ControllerHolding;
class ControllerLink;

// At start, and for a port chosen later that this run has sent nothing to: a last download
// to the port's device that failed leaves the controller's table unknown.
void takeJournalForPort(const ConsoleJournal& journal, const ControllerLink& link,
                        ControllerHolding& holding);

// After a load: when the journal's last download to the port's device was this project
// file in this mode, with the same bytes, and the controller confirmed it, the account
// holds the project "as of" then. Returns whether it did; it does not when this run
// already knows the port's table or the journal's record does not match.
bool adoptLoadedProject(const ConsoleJournal& journal, const ControllerLink& link,
                        const Project& project, MotionMode mode, ControllerHolding& holding);
