#pragma once
// The framework's standard command numbers that the dialogs answer with, at the
// framework's own values. The program's commands are with their owners, numbered from 101:
// the menus' and keys' in app/app_commands.h, the direct-move console's in
// manual/move_commands.h.

enum Command : int {
    cmQuit = 1,
    cmHelp = 9,
    cmOK = 10,
    cmCancel = 11,
    cmYes = 12,
    cmNo = 13,
};
