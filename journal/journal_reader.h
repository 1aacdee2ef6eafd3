#pragma once
// What the journal says a controller holds: the last download to its device. Only a
// well-formed download line counts; any other line, whatever it holds, is passed over.

#include <optional>
#include <string>
#include <string_view>

#include "data/motor_settings.h"
#include "journal/json_line.h"

namespace journal {

struct DownloadRecord {
    std::string time;  // as written: local time with its offset
    std::string user;
    std::string port;
    std::string device;
    std::string project;
    std::string sha256;  // empty when the file could not be read at the download
    int checksum = 0;
    MotionMode mode = SameTime;
    bool edited = false;
    bool ok = false;    // the controller confirmed the table's checksum
    std::string cause;  // why not, when not ok
};

// The download a line tells of, when it is a well-formed download line.
std::optional<DownloadRecord> downloadOf(const JsonMembers& line);

// The last download to device in a journal's text, which may be any bytes.
std::optional<DownloadRecord> lastDownloadIn(std::string_view text, std::string_view device);

// The last download to device in the journal and the FILE.1 before it. problem, when
// given, is set to why a journal that exists could not be read.
std::optional<DownloadRecord> lastDownload(const std::string& journal, const std::string& device,
                                           std::string* problem = nullptr);

}  // namespace journal
