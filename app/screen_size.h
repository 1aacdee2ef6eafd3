#pragma once
// The text screen every layout of the console is drawn for; a smaller terminal is refused
// at start and asked to grow while the console runs.

constexpr int MIN_COLUMNS = 80;
constexpr int MIN_ROWS = 25;
