#pragma once
// Whole-file replacement that a crash cannot cut: the content goes to a temporary file
// beside the target, which is then renamed over it. Readers see the old file or the new
// one, never a part.

#include <cstddef>

// False when anything failed; the old file is then left as it was.
bool writeFileAtomically(const char* path, const void* data, size_t size);
