#pragma once
// The four palettes of the console: colour, black-and-white, monochrome and high contrast.

namespace finalcut {
class FWidgetColors;
}

enum class PaletteChoice { Colour, BlackAndWhite, Monochrome, HighContrast };

// The operator's request for the high-contrast palette (--high-contrast), as
// TORVAN_HIGH_CONTRAST=1 asks for it.
void preferHighContrast();

// Installs the palette that suits the terminal: monochrome on a terminal without colours,
// high contrast when asked for, black-and-white when the user asks for no colour
// (NO_COLOR), colour otherwise.
void installTheme();
PaletteChoice installedPalette();

// Every widget colour of the library, from the palette of choice.
void applyPalette(finalcut::FWidgetColors& colours, PaletteChoice choice);
