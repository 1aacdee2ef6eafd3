/*
 * Writes a range as text: 1 and 250 give "1..250".
 */
#include "data/value_ranges.h"

std::string rangeText(const ValueRange& range) {
    return std::to_string(range.low) + ".." + std::to_string(range.high);
}
