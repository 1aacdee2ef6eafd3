/*
 * Turns the state of the controller's table and the time of a record into short words for display;
 * both times pass through localTime(), so days and years are compared in local time.
 */
#include "serial/holding_text.h"

#include <ctime>

namespace {

std::tm localTime(WallClock::time_point at) {
    const std::time_t seconds = WallClock::to_time_t(at);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

std::string twoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

}  // namespace

std::string heldStateWords(HeldState state, bool brief) {
    switch (state) {
    case HeldState::InTheController:
        return brief ? "in controller" : "in the controller";
    case HeldState::Edited:
        return brief ? "edited" : "edited since the download";
    case HeldState::NotDownloaded:
        return "not downloaded";
    case HeldState::Unknown:
        return brief ? "table unknown" : "controller's table unknown";
    }
    // No default label, so a compiler can warn of an enumerator without words; only a value
    // outside the enum gets here.
    return "";
}

std::string asOfWords(WallClock::time_point at, WallClock::time_point now) {
    static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::tm then = localTime(at);
    const std::tm today = localTime(now);
    // tm_yday alone would match the same day of another year.
    if (then.tm_year == today.tm_year && then.tm_yday == today.tm_yday)
        return "as of " + twoDigits(then.tm_hour) + ":" + twoDigits(then.tm_min);
    std::string day =
        std::string("as of ") + months[then.tm_mon] + " " + std::to_string(then.tm_mday);
    // tm_year counts from 1900: 126 gives 2026.
    if (then.tm_year != today.tm_year) day += " " + std::to_string(then.tm_year + 1900);
    return day;
}
