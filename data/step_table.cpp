/*
 * Writes values into step table entries, keeping each number and its text mirror in step. For a
 * macro step the flags word is built up across calls: storeStepDistances restarts it from the
 * signs, and storeStepDelay later adds the delay above the direction bits.
 */
#include "data/step_table.h"

#include <cstdio>

#include "data/bounded_text.h"

namespace {

// Any long, formatted; a value wider than its mirror is then cut at the mirror's end.
constexpr size_t WIDEST_NUMBER = 24;

}  // namespace

void formatPosText(char (&text)[POS_TEXT_SIZE], int32_t value) {
    char wide[WIDEST_NUMBER];
    snprintf(wide, sizeof wide, "%6ld", static_cast<long>(value));
    copyBounded(text, wide);
}

void formatSpeedText(char (&text)[SPEED_TEXT_SIZE], int16_t value) {
    char wide[WIDEST_NUMBER];
    snprintf(wide, sizeof wide, "%3d", value);
    copyBounded(text, wide);
}

void formatDelayText(char (&text)[DELAY_TEXT_SIZE], int16_t value) {
    char wide[WIDEST_NUMBER];
    snprintf(wide, sizeof wide, "%2d", value);
    copyBounded(text, wide);
}

// Zero counts as not negative: x = -5 and y = 0 give 6. Bit 2 starts out set.
uint16_t startFlags(int32_t x, int32_t y) {
    uint16_t flags = FLAGS_START;
    if (x < 0) flags &= ~FLAG_X_NOT_NEGATIVE;
    if (y < 0) flags &= ~FLAG_Y_NOT_NEGATIVE;
    return flags;
}

int32_t magnitude(int32_t value) {
    // Negating this value would overflow, so the result is one short of the true magnitude.
    if (value == INT32_MIN) return INT32_MAX;
    return value < 0 ? -value : value;
}

void storeStepDistances(StepTable& table, int entry, int32_t x, int32_t y) {
    StepEntry& e = table.entry[entry];
    // This also wipes the delay bits, so storeStepDelay has to follow even when the delay is
    // unchanged.
    e.flags = startFlags(x, y);
    formatPosText(e.posXText, x);
    e.posX = magnitude(x);
    formatPosText(e.posYText, y);
    e.posY = magnitude(y);
}

void storeStepSpeeds(StepTable& table, int entry, int16_t speedX, int16_t speedY) {
    StepEntry& e = table.entry[entry];
    e.speedX = speedX;
    formatSpeedText(e.speedXText, speedX);
    e.speedY = speedY;
    formatSpeedText(e.speedYText, speedY);
}

void storeStepDelay(StepTable& table, int entry, int16_t delay) {
    StepEntry& e = table.entry[entry];
    e.delay = delay;
    formatDelayText(e.delayText, delay);
    // Masking drops the earlier delay, so repeated calls do not add up. With all three bits set, a
    // delay of 5 gives 7 + 40 = 47.
    uint16_t direction = e.flags & (FLAG_X_NOT_NEGATIVE | FLAG_Y_NOT_NEGATIVE | FLAG_Y_LEADS);
    e.flags = static_cast<uint16_t>(direction + delay * (1 << FLAGS_DELAY_SHIFT));
}

void storePosition(StepTable& table, int entry, int32_t x, int32_t y) {
    StepEntry& e = table.entry[entry];
    formatPosText(e.posXText, x);
    // Signed, unlike a macro step's distance, because no direction bit is written here to carry
    // the sign.
    e.posX = x;
    formatPosText(e.posYText, y);
    e.posY = y;
}
