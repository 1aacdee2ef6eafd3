#pragma once
// The commands a production line runs without an operator: the same exchanges as the
// menus, on standard error instead of the screen. Each returns the program's exit code.

#include <cstdint>
#include <string>

class ConsoleJournal;
class ControllerLink;

// The port of a scripted command: a COM port of this run, or a device named for COM1.
struct PortChoice {
    int16_t index = 0;   // 0..3 for COM1..COM4
    std::string device;  // when set, COM1 is this device whatever the ports of the run
};

// The project file into the step table, checked against torvan.stp's motion mode, and
// the table into the controller on the port. Both write their start and their exchange's
// outcome to the journal; the caller writes the end.
int scriptedDownload(ControllerLink& link, ConsoleJournal& journal, const std::string& projectFile,
                     const PortChoice& port);
// torvan.stp's settings into the controller on the port.
int scriptedSendSettings(ControllerLink& link, ConsoleJournal& journal, const PortChoice& port);

// What a line starts on the controller without the screen, as F5, F4, F2 and F6 do.
enum class ScriptedAction { RunMacro, RunPosition, GoZero, Stop };

struct ScriptedRun {
    ScriptedAction action = ScriptedAction::Stop;
    int index = 0;  // 0..9, the item numbered index + 1 on the screen
    // For a macro: the project downloaded last, whose table gives the estimate where the
    // journal does not know the port's.
    std::string projectFile;
};

// The run's command bytes to the controller on the port, journaled as the console's; a
// started macro's estimate on standard output: from the table the journal says the port's
// controller holds, or else from projectFile, or none. When another program holds the
// port, it is named, and the command to hand it through its control socket where it has
// one.
int scriptedRun(ControllerLink& link, ConsoleJournal& journal, const ScriptedRun& run,
                const PortChoice& port);

// The project file loaded as the console would load it here, nothing sent: whether it
// loads, with the reason when not.
int scriptedCheck(const std::string& projectFile);
// The same, and the loaded project listed on standard output.
int scriptedPrint(const std::string& projectFile);
