/*
 * Finds the last download to a device by scanning the journal's text from oldest to newest and
 * letting each later match replace the one before. lastDownload reads the tail of each file,
 * lastDownloadIn splits it into lines, and parsedLine and downloadOf turn a line into a record or
 * reject it. A rejected line is skipped without a message, while a file that exists but can't be
 * read ends the search with no answer.
 */
#include "journal/journal_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "data/file_descriptor.h"
#include "data/file_problem.h"
#include "data/followed_name.h"
#include "journal/journal_events.h"
#include "journal/journal_file.h"

namespace journal {
namespace {

// Every line the console writes begins so, and its values cannot hold these bytes
// unescaped: a line glued behind one cut short is found again from here.
constexpr std::string_view LINE_START = "{\"time\":\"";

// A file's last bytes read, up to this: twice the size past which the console rotates.
constexpr off_t READ_LIMIT = off_t(2 * ROTATE_AT_BYTES);

// A member of another kind is treated like a missing one. The pointer leads into line's map, so it
// is valid only as long as that map is.
const std::string* stringMember(const JsonMembers& line, std::string_view key) {
    const auto found = line.find(key);
    if (found == line.end() || found->second.kind != JsonValue::Kind::String) return nullptr;
    return &found->second.text;
}

// Empty is accepted because fileSha256 returns that for a file it could not read.
bool isDigestText(const std::string& text) {
    return text.empty() || (text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
                                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                            }));
}

std::optional<int> checksumMember(const JsonMembers& line) {
    const auto found = line.find("checksum");
    if (found == line.end() || found->second.kind != JsonValue::Kind::Number) return std::nullopt;
    const std::string& digits = found->second.text;
    // The kind Number also covers texts such as -1, 1.5 or 1e2, which the digit test refuses. At
    // most three digits keep stoi within range; 255 passes and 256 does not.
    if (digits.empty() || digits.size() > 3 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int value = std::stoi(digits);
    if (value > 255) return std::nullopt;
    return value;
}

std::optional<JsonMembers> parsedLine(std::string_view line) {
    if (auto whole = parseJsonObject(line)) return whole;
    // When a cut-off line and a whole one share a line, the last start mark belongs to the whole
    // one. A mark at position 0 would only repeat the parse that has just failed.
    const std::size_t start = line.rfind(LINE_START);
    if (start == std::string_view::npos || start == 0) return std::nullopt;
    return parseJsonObject(line.substr(start));
}

// The file's last READ_LIMIT bytes; false, with why, when it exists and cannot be read.
bool readTail(const std::string& path, std::string& text, std::string* problem) {
    FollowedName name;
    FileOutcome outcome = followName(path.c_str(), name);
    // A journal that does not exist is no error: the result is true and text stays as it was
    // passed in.
    if (outcome.ok() && !name.exists) return true;
    Descriptor file;
    struct stat status {};
    if (outcome.ok()) {
        // O_NONBLOCK keeps the open from waiting on a pipe with no writer; the file type is
        // checked afterwards on the open descriptor.
        file = Descriptor(openat(name.folder.get(), name.name.c_str(),
                                 O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
        if (file.get() < 0 || fstat(file.get(), &status) != 0) outcome = outcomeOfError(errno);
    }
    if (outcome.ok() && !S_ISREG(status.st_mode)) outcome = notAFile(status.st_mode);
    if (!outcome.ok()) {
        if (outcome.problem == FileProblem::Missing) return true;
        if (problem) *problem = problemLine(path, outcome, SameTime, false);
        return false;
    }
    // For a file longer than the limit, reading may start in the middle of a line. That fragment
    // goes through the same parsing as any other damaged line.
    const off_t from = std::max<off_t>(0, status.st_size - READ_LIMIT);
    text.resize(std::size_t(status.st_size - from));
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n =
            pread(file.get(), text.data() + got, text.size() - got, from + off_t(got));
        if (n < 0 && errno == EINTR) continue;
        // The file may have become shorter since fstat, so an early end is accepted and text is
        // cut to what arrived. A read error other than EINTR also ends the loop here.
        if (n <= 0) break;
        got += std::size_t(n);
    }
    text.resize(got);
    return true;
}

}  // namespace

// One missing, mistyped or out-of-range member discards the whole line, so a caller never sees a
// half-filled record.
std::optional<DownloadRecord> downloadOf(const JsonMembers& line) {
    const std::string* event = stringMember(line, "event");
    if (!event || *event != EVENT_DOWNLOAD) return std::nullopt;
    DownloadRecord record;
    const std::pair<const char*, std::string*> texts[] = {
        {"time", &record.time},     {"user", &record.user},       {"port", &record.port},
        {"device", &record.device}, {"project", &record.project}, {"sha256", &record.sha256}};
    for (const auto& [key, into] : texts) {
        const std::string* value = stringMember(line, key);
        if (!value) return std::nullopt;
        *into = *value;
    }
    if (record.time.empty() || !isDigestText(record.sha256)) return std::nullopt;
    const std::optional<int> checksum = checksumMember(line);
    if (!checksum) return std::nullopt;
    record.checksum = *checksum;
    const std::string* mode = stringMember(line, "mode");
    if (!mode) return std::nullopt;
    if (*mode == motionModeName(SameTime)) {
        record.mode = SameTime;
    } else if (*mode == motionModeName(DifferentTime)) {
        record.mode = DifferentTime;
    } else {
        return std::nullopt;
    }
    const auto edited = line.find("edited");
    if (edited == line.end() || edited->second.kind != JsonValue::Kind::Boolean)
        return std::nullopt;
    record.edited = edited->second.text == "true";
    const std::string* result = stringMember(line, "result");
    if (!result || (*result != "ok" && *result != "failed")) return std::nullopt;
    record.ok = *result == "ok";
    if (!record.ok) {
        const std::string* cause = stringMember(line, "cause");
        if (!cause) return std::nullopt;
        record.cause = *cause;
    }
    return record;
}

std::optional<DownloadRecord> lastDownloadIn(std::string_view text, std::string_view device) {
    std::optional<DownloadRecord> last;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Most lines are no download: they are not parsed.
        if (line.find("\"download\"") == std::string_view::npos) continue;
        const auto members = parsedLine(line);
        if (!members) continue;
        auto record = downloadOf(*members);
        // Failed downloads count as well: a later failed one replaces an earlier successful one,
        // and the caller tells them apart by ok.
        if (record && record->device == device) last = std::move(record);
    }
    return last;
}

std::optional<DownloadRecord> lastDownload(const std::string& journal, const std::string& device,
                                           std::string* problem) {
    // A file that cannot be read may hold a later download: then nothing is known.
    std::optional<DownloadRecord> last;
    // The rotated file holds the older lines, so it is read first and a match in the current
    // journal overrides its result.
    for (const std::string& path : {rotatedJournalName(journal), journal}) {
        std::string text;
        if (!readTail(path, text, problem)) return std::nullopt;
        if (auto found = lastDownloadIn(text, device)) last = std::move(found);
    }
    return last;
}

}  // namespace journal
