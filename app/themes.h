#pragma once
// The three palettes of the console: colour, black-and-white and monochrome.

enum class PaletteChoice { Colour, BlackAndWhite, Monochrome };

// Installs the palette that suits the terminal: monochrome on a terminal without colours,
// black-and-white when the user asks for no colour (NO_COLOR), colour otherwise.
void installTheme();
PaletteChoice installedPalette();
