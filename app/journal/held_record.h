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

// After a load: when the last download to the port's device was this project file, with
// the same bytes and in this mode, and confirmed, the account holds it "as of" then.
// Nothing is taken where this run already knows the port's table, or the journal's
// record does not match. Whether it was taken.
bool adoptLoadedProject(const ConsoleJournal& journal, const ControllerLink& link,
                        const Project& project, MotionMode mode, ControllerHolding& holding);
