#pragma once
// The text screen every layout of the console is drawn for; a smaller terminal is refused
// at start and asked to grow while the console runs.

constexpr int MIN_COLUMNS = 80;
constexpr int MIN_ROWS = 25;

// The most the screen library is told of a larger terminal: it keeps screens of this many
// cells and draws them whole on a resize. More than any display shows at a legible size (an
// 8K screen holds 960 x 540 cells of 8 x 8 pixels), and about 100 MB at most.
constexpr int MAX_COLUMNS = 1000;
constexpr int MAX_ROWS = 1000;
