#pragma once
// The journal's lines, one for each event that reaches the controller or the files. Every
// line opens with the same members, in this order: the local time with its offset from
// UTC, the event, who ran the console, and the port and its device; docs/journal.md
// lists the members of each event.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/motor_settings.h"
#include "journal/json_text.h"

namespace journal {

// Who and where, the same on every line of one console.
struct Witness {
    std::string user;
    std::string port;    // "COM1"; empty before a port is chosen
    std::string device;  // "/dev/ttyUSB0"; empty when the port has none
};

// "2027-01-02T13:19:02.123+01:00": ISO 8601 in the machine's local time, to the millisecond.
std::string localTimeText(std::chrono::system_clock::time_point when);
// The moment such a text names, whatever the zone it was written in; none for any other text.
std::optional<std::chrono::system_clock::time_point> timeOfText(std::string_view text);

// The opening members of every line, for the event's own to follow.
JsonObject eventRecord(std::string_view event, const Witness& witness,
                       std::chrono::system_clock::time_point when);

// How an exchange ended: "ok", or "failed" with the console's message as the cause.
struct Outcome {
    bool ok = false;
    std::string cause;  // the lines the operator was shown, '\n' between them
};

struct DownloadFacts {
    std::string project;  // the project file's path as the console names it
    std::string sha256;   // of the file's bytes at the download; empty when unreadable
    int checksum = 0;     // of the table image sent
    MotionMode mode = SameTime;
    bool edited = false;  // the table on screen differed from the file
};

void addDownload(JsonObject& record, const DownloadFacts& facts, const Outcome& outcome);
void addSettings(JsonObject& record, const MotorSettings& settings, const Outcome& outcome);
void addOutcome(JsonObject& record, const Outcome& outcome);

// The events' names, shared by the writer and the reader.
constexpr std::string_view EVENT_DOWNLOAD = "download";

}  // namespace journal
