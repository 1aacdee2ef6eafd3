#pragma once
// Puts the mouse button filter between the terminal and the widgets.

void installMouseFilter();
