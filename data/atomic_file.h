#pragma once
// Whole-file replacement that a crash cannot cut: the content goes to a temporary file
// beside the file it replaces, which is then renamed over it. Readers see the old file or
// the new one, never a part.
//
// A symbolic link is written through (as followed_name.h allows): its target is replaced,
// in the target's directory, and the link stays. A name that is no plain file (a folder, a
// pipe, a device) is left alone, and so is a file without write permission. The temporary file is
// hidden and named after its target, ".NAME.torvan-XXXXXX"; one that a killed save left behind is
// removed by the next save of the same file.

#include <cstddef>
#include "data/file_problem.h"

// Not ok when anything failed; the old file is then left as it was.
FileOutcome writeFileAtomically(const char* path, const void* data, size_t size);
