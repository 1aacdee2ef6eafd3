/*
 * Builds the byte image of a step table and the sum over it. The image is filled first and the
 * macro areas and positions are then written over the fill, so gaps keep the fill byte and count
 * in the checksum.
 */
#include "serial/table_image.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

#include "data/low_byte.h"

namespace {

// High byte first; the distances are magnitudes of at most 16 bits.
void putWord(uint8_t* at, int32_t value) {
    // A distance of 300 becomes 1, 44.
    at[0] = low8(value >> 8);
    at[1] = low8(value);
}

// The two modes differ only in the last three bytes.
void putEntry(uint8_t* at, const StepEntry& e, MotionMode mode) {
    putWord(at, e.posX);
    putWord(at + 2, e.posY);
    at[4] = low8(e.flags);
    if (mode == DifferentTime) {
        at[5] = low8(e.speedX);
        at[6] = low8(e.speedY);
        at[7] = IMAGE_FILL;
    } else {
        at[5] = low8(e.ratioFlag);
        at[6] = low8(e.ratioHi);
        at[7] = low8(e.ratioLo);
    }
}

void putMacroArea(uint8_t* area, const StepTable& table, int macro, MotionMode mode) {
    for (int step = 0; step < MACRO_STEP_COUNT; ++step) {
        const StepEntry& e = table.entry[macroStepEntry(macro, step)];
        putEntry(area + std::ptrdiff_t{step} * TABLE_ENTRY_SIZE, e, mode);
        // The fifty entries take bytes 0..399 of the area, so the output lines at 416..465 touch
        // neither them nor the length at 400..407.
        area[OUTPUT_LINE_OFFSET + step] = low8(e.outputLine);
    }
    std::fill_n(area + MACRO_LENGTH_OFFSET, MACRO_LENGTH_REPEATS, low8(table.macroLength[macro]));
}

}  // namespace

TableImage tableImage(const StepTable& table, MotionMode mode) {
    TableImage image;
    image.fill(IMAGE_FILL);
    for (int macro = 0; macro < MACRO_COUNT; ++macro)
        putMacroArea(image.data() + std::ptrdiff_t{macro} * MACRO_AREA_SIZE, table, macro, mode);
    for (int position = 0; position < POSITION_COUNT; ++position)
        putEntry(image.data() + POSITION_AREA_OFFSET + std::ptrdiff_t{position} * TABLE_ENTRY_SIZE,
                 table.entry[positionEntry(position)], mode);
    return image;
}

uint8_t tableChecksum(const TableImage& image) {
    // The int total can't overflow: 5376 bytes of 255 make 1370880.
    return low8(std::accumulate(image.begin(), image.end(), 0));
}
