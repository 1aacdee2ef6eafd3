/*
 * Keeps the path, rotation size and failure state of one run's journal, and passes each record as
 * a single line to appendJournalLine. With an empty path, nothing is written and nothing counts as
 * lost.
 */
#include "journal/journal.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

#include "data/regular_file.h"
#include "journal/sha256.h"

namespace journal {
namespace {

// A project file is far smaller; one that is larger is not hashed in part.
constexpr std::size_t HASHED_FILE_LIMIT = std::size_t{64} * 1024 * 1024;

}  // namespace

void Journal::open(std::string path, uint64_t rotateAt) {
    path_ = std::move(path);
    rotateAt_ = rotateAt;
}

JsonObject Journal::record(std::string_view event) const {
    return eventRecord(event, witness, std::chrono::system_clock::now());
}

bool Journal::write(const JsonObject& record) {
    if (!active()) return false;
    const Status written = appendJournalLine(path_, record.json() + "\n", rotateAt_);
    if (written.ok()) return true;
    ++linesLost_;
    // Later failures only raise linesLost_; their text is dropped.
    if (firstProblem_.empty()) firstProblem_ = written.detail;
    return false;
}

// After one text has been handed out, every later call returns an empty string.
std::string Journal::takeNewProblem() {
    if (problemTaken_ || firstProblem_.empty()) return "";
    problemTaken_ = true;
    return firstProblem_;
}

std::string userName() {
    const uid_t uid = getuid();
    std::vector<char> buffer(std::size_t{16} * 1024);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r returns 0 with a null result for a uid without an entry, so found is tested too.
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_name && *found->pw_name)
        return found->pw_name;
    return "uid " + std::to_string(uid);
}

std::string fileSha256(const std::string& path) {
    std::string bytes;
    // A file of exactly 64 MiB is still hashed.
    if (!readRegularFile(path.c_str(), HASHED_FILE_LIMIT + 1, bytes).ok() ||
        bytes.size() > HASHED_FILE_LIMIT)
        return "";
    return sha256Hex(bytes);
}

}  // namespace journal
