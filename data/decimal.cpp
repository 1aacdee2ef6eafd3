/*
 * Reads decimal text through one 64-bit loop that both widths share, each passing its own limit.
 */
#include "data/decimal.h"

#include <cstdint>

#include "data/text_tokens.h"

namespace {

int64_t parseSaturated(const char* text, int64_t limit) {
    while (isWhiteSpace(*text)) ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        // value never exceeds limit here, so the product cannot overflow 64 bits. With the 16-bit
        // limit, "40000" goes 4000, 40000, then down to 32767.
        value = value * 10 + (*text - '0');
        if (value > limit) value = limit;  // stays put however many digits follow
    }
    return negative ? -value : value;
}

}  // namespace

int32_t parseDecimal32(const char* text) {
    return static_cast<int32_t>(parseSaturated(text, INT32_MAX));
}

int16_t parseDecimal16(const char* text) {
    return static_cast<int16_t>(parseSaturated(text, INT16_MAX));
}
