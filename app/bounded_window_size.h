#pragma once
// The screen library keeps its screens at the size the terminal reports, whatever it is: at
// 5000 x 5000 cells they take gigabytes, and drawing them keeps the console from its keys and
// signals for minutes. Before the library starts, its one view of the window's size is bounded
// to MAX_COLUMNS x MAX_ROWS; a larger terminal shows the console in its top left part.

void boundWindowSize();
