/*
 * Derives the Same time ratio fields from an entry's two distances, always dividing the longer by
 * the shorter. The scaled ratio is subtracted from 2^24 and the difference split into three
 * base-256 parts.
 */
#include "data/speed_ratio.h"

#include "data/step_table.h"

namespace {

constexpr float SCALE = 150.0f;
constexpr int32_t BASE = 1 << 24;
constexpr SpeedRatio RATIO_ONE{255, 255, 106};  // 2^24 - 150

}  // namespace

// For a quotient of 2, scaled is 300 and d is 16776916, giving 255, 254, 212. For 300, scaled is
// 45000, which wraps to -20536, so d passes 2^24 and the flag becomes 256.
SpeedRatio encodeSpeedRatio(float quotient) {
    const float scaled = SCALE * quotient;
    const auto truncated = static_cast<int32_t>(scaled);
    const auto reduced = static_cast<int16_t>(static_cast<uint16_t>(truncated & 0xFFFF));
    const int32_t d = BASE - reduced;
    return {static_cast<int16_t>(d / 65536), static_cast<int16_t>((d % 65536) / 256),
            static_cast<int16_t>(d % 256)};
}

void applySpeedRatio(StepTable& table, int entry) {
    StepEntry& e = table.entry[entry];
    SpeedRatio ratio{e.ratioFlag, e.ratioHi, e.ratioLo};
    // Also catches two zero distances, which therefore never reach a division.
    if (e.posX == e.posY) {
        ratio = RATIO_ONE;
    } else if (e.posX > e.posY) {
        // The bit is only ever cleared here; startFlags has set it beforehand, so it stays set
        // when Y is longer or both are equal.
        e.flags &= static_cast<uint16_t>(~FLAG_Y_LEADS);
        if (e.posY != 0)
            ratio = encodeSpeedRatio(static_cast<float>(e.posX) / static_cast<float>(e.posY));
    } else if (e.posX != 0) {
        ratio = encodeSpeedRatio(static_cast<float>(e.posY) / static_cast<float>(e.posX));
    }
    e.ratioFlag = ratio.flag;
    e.ratioHi = ratio.hi;
    e.ratioLo = ratio.lo;
}
