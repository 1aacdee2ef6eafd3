#pragma once
// The journal on disk. Each line goes out in one write(2) to the file opened for
// appending, so a kill at any moment leaves whole lines, and consoles that share a journal
// interleave whole lines. The file is opened for each line: a journal renamed, removed or
// replaced meanwhile is found again by its name, and none is held open.

#include <cstdint>
#include <string>
#include <string_view>

#include "os/result.h"

namespace journal {

// Past this size the journal becomes FILE.1 (the one before is dropped) and a new FILE
// starts: at most twice this on disk, months of a line's events in each.
constexpr uint64_t ROTATE_AT_BYTES = uint64_t{4} * 1024 * 1024;

// Appends line, which ends in '\n'. Only a plain file takes it (a symbolic link to one
// is followed as data/followed_name.h allows): a pipe or a terminal in its place is
// refused without waiting on it, and so is a file without write permission, also for root. Not ok,
// with the reason in the detail, when it was not written whole.
Status appendJournalLine(const std::string& path, std::string_view line,
                         uint64_t rotateAt = ROTATE_AT_BYTES);

// FILE.1 of a journal.
std::string rotatedJournalName(const std::string& path);

}  // namespace journal
