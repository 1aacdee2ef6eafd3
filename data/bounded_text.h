#pragma once
// Copying into the fixed text buffers of the program data: as much as fits, always
// terminated, never past the end.

#include <cstddef>
#include <cstring>

template <size_t Size>
void copyBounded(char (&target)[Size], const char* source) {
    static_assert(Size > 0);
    size_t length = strnlen(source, Size - 1);
    memmove(target, source, length);
    target[length] = '\0';
}
