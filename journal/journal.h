#pragma once
// The journal of one run: where it goes, who and where its lines name, and whether it
// could be written. A journal that cannot be written never stops the console: the first
// failure is kept for the console to say once, and the lines that did not go out are counted.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "journal/journal_events.h"
#include "journal/journal_file.h"
#include "journal/json_text.h"

namespace journal {

class Journal {
public:
    // path: empty for no journal.
    void open(std::string path, uint64_t rotateAt = ROTATE_AT_BYTES);
    bool active() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

    Witness witness;  // set by the console as its port changes

    // An event's line, its opening members filled in, for its own to be added.
    JsonObject record(std::string_view event) const;
    // Appends the line; whether it was written.
    bool write(const JsonObject& record);

    // The first failure, handed out once; empty when there is none, or it was taken.
    std::string takeNewProblem();
    const std::string& firstProblem() const { return firstProblem_; }
    uint64_t linesLost() const { return linesLost_; }

private:
    std::string path_;
    uint64_t rotateAt_ = ROTATE_AT_BYTES;
    std::string firstProblem_;
    bool problemTaken_ = false;
    uint64_t linesLost_ = 0;
};

// The name of the user running the program, from the password database; "uid N" without.
std::string userName();

// The SHA-256 of a plain file's bytes; empty when it cannot be read.
std::string fileSha256(const std::string& path);

}  // namespace journal
