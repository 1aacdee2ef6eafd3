#pragma once
// The one rule for numbers typed into dialogs or read from text files: leading blanks
// skipped, an optional sign, then digits up to the first other character; no digits
// reads as 0.
//
// Digit strings too long for the width saturate at +-INT32_MAX (+-INT16_MAX) instead of
// wrapping: a wrapped value could land inside a field's range and be accepted silently,
// while a saturated one always fails the range check that follows. The limit is
// symmetric so that the magnitude of every result fits the same width.

#include <cstdint>

int32_t parseDecimal32(const char* text);
int16_t parseDecimal16(const char* text);
