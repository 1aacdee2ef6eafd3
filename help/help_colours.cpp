#include "help/help_colours.h"

#include "ui/themes.h"

#include <cstdint>
#include <iterator>

namespace {

// Attribute bytes, background in the high nibble, in the order of HelpColour.
constexpr uint8_t COLOUR_ENTRIES[] = {0x37, 0x3F, 0x3A, 0x13, 0x13, 0x30, 0x3E, 0x1E};
constexpr uint8_t BLACK_AND_WHITE_ENTRIES[] = {0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x0F, 0x70};
// As the high-contrast dialogs: black text on white, references blue, the chosen one on black.
constexpr uint8_t HIGH_CONTRAST_ENTRIES[] = {0xF0, 0xF1, 0xF4, 0x1F, 0x1F, 0xF0, 0xF1, 0x0F};
static_assert(std::size(COLOUR_ENTRIES) == std::size_t(HelpColour::SelectedReference) + 1);
static_assert(std::size(BLACK_AND_WHITE_ENTRIES) == std::size(COLOUR_ENTRIES));
static_assert(std::size(HIGH_CONTRAST_ENTRIES) == std::size(COLOUR_ENTRIES));

bool monochrome() { return installedPalette() == PaletteChoice::Monochrome; }

// Black-and-white and monochrome share their entries.
const uint8_t* entries() {
    switch (installedPalette()) {
    case PaletteChoice::Colour:
        return COLOUR_ENTRIES;
    case PaletteChoice::HighContrast:
        return HIGH_CONTRAST_ENTRIES;
    case PaletteChoice::BlackAndWhite:
    case PaletteChoice::Monochrome:
        break;
    }
    return BLACK_AND_WHITE_ENTRIES;
}

// The colour numbers of a PC text-mode attribute byte are FINAL CUT's first sixteen colours.
finalcut::FColor colourOf(unsigned nibble) { return finalcut::FColor(nibble & 0x0F); }

}  // namespace

HelpAttribute helpAttribute(HelpColour colour) {
    const auto entry = std::size_t(colour);
    const uint8_t attribute = entries()[entry];
    return {colourOf(attribute & 0x0F), colourOf(attribute >> 4),
            monochrome() && (attribute & 0x70) != 0, monochrome() && (attribute & 0x08) != 0};
}

void useHelpColour(finalcut::FWidget& widget, HelpColour colour) {
    const HelpAttribute attribute = helpAttribute(colour);
    widget.setColor(attribute.foreground, attribute.background);
    widget.setReverse(attribute.reverse);
    widget.setBold(attribute.bold);
}
