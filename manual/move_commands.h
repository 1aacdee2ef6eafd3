#pragma once
// The commands of the direct-move console's buttons. Their numbers are shared with the
// console's own (app/app_commands.h): a number belongs to one command only.

enum MoveCommand : int {
    cmMoveCancel = 116,
    cmMoveLeft = 117,
    cmMoveRight = 118,
    cmMoveUp = 119,
    cmMoveDown = 120,
    cmMoveNull = 124,
    cmMul1 = 126,
    cmMul10 = 127,
    cmMul100 = 128,
};
