#pragma once
// The character to draw in place of one the terminal cannot show: the nearest it can.

#include <functional>

// `wanted` where `shown` says the terminal shows it; otherwise the first of its stand-ins
// that it shows, or '?'.
char32_t nearestShown(char32_t wanted, const std::function<bool(char32_t)>& shown);
