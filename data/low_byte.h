#pragma once
// The low eight bits of a wider value: what one byte of a frame, an image or a file keeps.
#include <cstdint>

constexpr uint8_t low8(int value) { return static_cast<uint8_t>(value & 0xFF); }
