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

// The project file loaded as the console would load it here, nothing sent: whether it
// loads, with the reason when not.
int scriptedCheck(const std::string& projectFile);
// The same, and the loaded project listed on standard output.
int scriptedPrint(const std::string& projectFile);
