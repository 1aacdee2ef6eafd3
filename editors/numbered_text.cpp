/*
 * Puts one int into a printf format, keeping at most 63 characters.
 */
#include "editors/numbered_text.h"

#include <cstdio>

std::string numberedText(const char* format, int number) {
    char text[64];
    std::snprintf(text, sizeof text, format, number);
    return text;
}
