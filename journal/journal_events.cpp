#include "journal/journal_events.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace journal {

std::string localTimeText(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<milliseconds>(when.time_since_epoch()).count();
    time_t seconds = time_t(sinceEpoch / 1000);
    long millis = long(sinceEpoch % 1000);
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    struct tm local {};
    if (!localtime_r(&seconds, &local)) return "";
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    const long offset = local.tm_gmtoff / 60;  // minutes east of UTC
    const long shown = std::labs(offset);
    char text[64];
    std::snprintf(text, sizeof text, "%s.%03ld%c%02ld:%02ld", date, millis, offset < 0 ? '-' : '+',
                  shown / 60, shown % 60);
    return text;
}

JsonObject eventRecord(std::string_view event, const Witness& witness,
                       std::chrono::system_clock::time_point when) {
    JsonObject record;
    record.text("time", localTimeText(when))
        .text("event", event)
        .text("user", witness.user)
        .text("port", witness.port)
        .text("device", witness.device);
    return record;
}

void addOutcome(JsonObject& record, const Outcome& outcome) {
    record.text("result", outcome.ok ? "ok" : "failed");
    if (!outcome.ok) record.text("cause", outcome.cause);
}

void addDownload(JsonObject& record, const DownloadFacts& facts, const Outcome& outcome) {
    record.text("project", facts.project)
        .text("sha256", facts.sha256)
        .number("checksum", facts.checksum)
        .text("mode", motionModeName(facts.mode))
        .flag("edited", facts.edited);
    addOutcome(record, outcome);
}

void addSettings(JsonObject& record, const MotorSettings& s, const Outcome& outcome) {
    JsonObject values;
    values.number("stepMode", s.stepMode)
        .text("motionMode", motionModeName(s.motionMode))
        .number("periodicity", s.periodicity)
        .number("motorType", s.motorType)
        .number("stepsPerTurn", s.stepsPerTurn)
        .number("endOfMacro", s.endOfMacro)
        .number("afterReset", s.afterReset)
        .number("stepSpeed", s.stepSpeed)
        .number("pwmHigh", s.pwmHigh)
        .number("pwmLow", s.pwmLow);
    record.object("settings", values);
    addOutcome(record, outcome);
}

}  // namespace journal
