#pragma once
// The commands of the console's menus, status line and keys. Their numbers start at 101
// and are shared with the direct-move console's (manual/move_commands.h): a number
// belongs to one command only.

enum AppCommand : int {
    cmAbout = 101,
    cmLoadProject = 102,
    cmSaveProject = 103,
    cmDownload = 107,
    cmSelectPort = 109,
    cmQuitApp = 110,
    cmRunMacro = 111,
    cmMotorSetup = 112,
    cmGoZero = 113,
    cmRunPosition = 114,
    cmDirectMove = 115,
    cmEditPositions = 121,
    cmEditMacros = 122,
    cmStop = 123,
    cmLoadLast = 125,
};
