/*
 * Builds the journal's records and converts their time stamps in both directions. A record starts
 * in eventRecord with the shared members, then addDownload or addSettings adds the event's own and
 * ends with addOutcome, so the result comes last. timeOfText does its own calendar arithmetic in
 * UTC, so reading a stamp does not depend on the zone of the machine that reads it.
 */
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
    // Division rounds toward zero, so a moment before 1970 leaves a negative remainder. For -1 ms
    // the quotient is 0 and the remainder -1, which becomes second -1 and 999 ms.
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    struct tm local {};
    if (!localtime_r(&seconds, &local)) return "";
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    const long offset = local.tm_gmtoff / 60;  // minutes east of UTC
    // The sign is printed separately because an offset of -30 minutes has 0 whole hours and would
    // lose it. An offset of -210 minutes prints as -03:30.
    const long shown = std::labs(offset);
    char text[64];
    std::snprintf(text, sizeof text, "%s.%03ld%c%02ld:%02ld", date, millis, offset < 0 ? '-' : '+',
                  shown / 60, shown % 60);
    return text;
}

namespace {

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
int64_t daysFromCivil(int64_t year, int64_t month, int64_t day) {
    // Years are counted from March, so that a leap day falls at the end of its year. 1970-01-01
    // belongs to year 1969: era 4, year 369 of the era, day 306 of the year, day 135080 of the
    // era; 4 * 146097 + 135080 - 719468 gives 0.
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

}  // namespace

std::optional<std::chrono::system_clock::time_point> timeOfText(std::string_view text) {
    // 'd' a digit, '+' either sign.
    constexpr std::string_view FORM = "dddd-dd-ddTdd:dd:dd.ddd+dd:dd";
    // The exact length and the form check below make the fixed positions used later valid, and let
    // number() convert characters without testing them.
    if (text.size() != FORM.size()) return std::nullopt;
    for (std::size_t i = 0; i < FORM.size(); ++i) {
        const char c = text[i];
        const bool fits = FORM[i] == 'd'   ? c >= '0' && c <= '9'
                          : FORM[i] == '+' ? c == '+' || c == '-'
                                           : c == FORM[i];
        if (!fits) return std::nullopt;
    }
    const auto number = [text](std::size_t at, std::size_t digits) {
        int64_t value = 0;
        for (std::size_t i = at; i < at + digits; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    const int64_t month = number(5, 2), day = number(8, 2);
    const int64_t hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    const int64_t offsetHours = number(24, 2), offsetMinutes = number(27, 2);
    // Second 60 is let through for a leap second and counts as second 0 of the next minute.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60 ||
        offsetHours > 23 || offsetMinutes > 59)
        return std::nullopt;
    // The sign covers hours and minutes together: -03:30 is -12600 seconds. Subtracting the offset
    // gives UTC, so 13:19:02 at +01:00 becomes 12:19:02.
    const int64_t offset = (text[23] == '-' ? -1 : 1) * (offsetHours * 60 + offsetMinutes) * 60;
    const int64_t seconds = daysFromCivil(number(0, 4), month, day) * 86400 + hour * 3600 +
                            minute * 60 + second - offset;
    return std::chrono::system_clock::time_point(
        std::chrono::milliseconds(seconds * 1000 + number(20, 3)));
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

// A cause is written only for a failure, and downloadOf in the reader requires it only then.
void addOutcome(JsonObject& record, const Outcome& outcome) {
    record.text("result", outcome.ok ? "ok" : "failed");
    if (!outcome.ok) record.text("cause", outcome.cause);
}

// downloadOf looks these members up by name and kind, so a change to a key here must be made there
// too, or the reader passes over the new lines.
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
