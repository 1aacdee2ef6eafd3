#pragma once
// Copying into the fixed text buffers of the program data: as much as fits, always
// terminated, never past the end.

#include <cstddef>
#include <cstring>
#include <string_view>

template <size_t Size>
void copyBounded(char (&target)[Size], std::string_view source) {
    static_assert(Size > 0);
    const size_t length = source.size() < Size - 1 ? source.size() : Size - 1;
    memmove(target, source.data(), length);
    target[length] = '\0';
}

template <size_t Size>
void copyBounded(char (&target)[Size], const char* source) {
    copyBounded(target, std::string_view(source, strnlen(source, Size - 1)));
}
