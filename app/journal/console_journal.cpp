/*
 * Turns the console's events into journal lines and passes exchange outcomes on to the reporter
 * behind it. Single events are written at once; a download or settings exchange first leaves a
 * closure in pending_, and the next error or confirmation completes that line and clears it. So
 * downloadFollows or settingsFollow has to run before its exchange, and nothingFollows when the
 * exchange is dropped. With no active journal the outcomes still reach the reporter, but no line
 * is written.
 */
#include "app/journal/console_journal.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "data/macro_path.h"
#include "data/motor_settings.h"
#include "data/run_monitor.h"
#include "data/step_table.h"
#include "serial/serial_port.h"
#include "serial/table_image.h"

namespace {

// Dividing by this drops any fraction of a millisecond.
constexpr int64_t UNITS_PER_MS = TIME_UNITS_PER_SECOND / 1000;

const char* stopPlaceText(StopPlace place) {
    switch (place) {
    case StopPlace::Owed:
        return "after the index";
    case StopPlace::Kept:
        return "after the download";
    case StopPlace::AtOnce:
        break;
    }
    return "at once";
}

}  // namespace

// Normalising is textual and follows no symbolic links: from /home/a, "x/../p" becomes /home/a/p.
// An empty path stays empty, and a path that cannot be made absolute is returned as given.
std::string ConsoleJournal::journalPath(const std::string& path) {
    if (path.empty()) return path;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

void ConsoleJournal::open(const char* path) {
    // Only a null path falls back to the environment; an empty one leaves the journal off even
    // when TORVAN_JOURNAL is set.
    if (!path) path = std::getenv("TORVAN_JOURNAL");
    if (!path || !*path) return;
    journal_.open(path);
    // Looked up once: the password database may be slow to answer, and a Stop's line waits
    // for nothing.
    journal_.witness.user = journal::userName();
}

journal::JsonObject ConsoleJournal::record(std::string_view event) {
    // Read afresh for each line, since the port can change while the console runs.
    journal_.witness.port = link_.portName();
    journal_.witness.device = link_.chosenDevice();
    journal::JsonObject line = journal_.record(event);
    if (!outsideUser_.empty()) line.text("from", "control socket").text("user", outsideUser_);
    return line;
}

void ConsoleJournal::write(const journal::JsonObject& line) {
    if (active()) journal_.write(line);
}

void ConsoleJournal::outcome(const journal::Outcome& outcome) {
    if (!active()) return;
    if (pending_) {
        journal::JsonObject line = record(pendingEvent_);
        pending_(line, outcome);
        // Cleared so that one announcement yields one line; a later outcome is then judged as an
        // ordinary exchange.
        pending_ = nullptr;
        write(line);
        return;
    }
    // Outside a download or the settings, only a failed conversation is worth a line: the
    // reply that did not come, and for what.
    const Status problem = link_.exchangeProblem();
    if (outcome.ok || problem.ok()) return;
    write(record("communication_error")
              .text("awaited", problem.detail)
              .text("message", outcome.cause));
}

void ConsoleJournal::error(const std::string& lines) {
    outcome({false, lines});
    if (shown_) shown_->error(lines);
}

void ConsoleJournal::confirmation(const std::string& lines) {
    outcome({true, ""});
    if (shown_) shown_->confirmation(lines);
}

void ConsoleJournal::waitingForController() {
    if (shown_) shown_->waitingForController();
}

void ConsoleJournal::waitOver() {
    if (shown_) shown_->waitOver();
}

void ConsoleJournal::started(const char* run, std::optional<bool> operatorMode) {
    if (!active()) return;
    started_ = true;
    journal::JsonObject start = record("start").text("version", TORVAN_VERSION).text("run", run);
    if (operatorMode) start.flag("operator", *operatorMode);
    write(start);
}

void ConsoleJournal::ended(int exitStatus) {
    if (!started_) return;
    write(record("end").number("status", exitStatus));
}

void ConsoleJournal::filed(const char* event, const std::string& path) {
    if (!active()) return;
    const std::string absolute = journalPath(path);
    // The hash is taken from the file on disk at this moment, so a save must be finished before
    // this is called.
    write(record(event).text("project", absolute).text("sha256", journal::fileSha256(absolute)));
}

void ConsoleJournal::downloadFollows(const std::string& projectPath, const StepTable& table,
                                     MotionMode mode, bool edited) {
    if (!active()) return;
    journal::DownloadFacts facts;
    facts.project = journalPath(projectPath);
    facts.sha256 = journal::fileSha256(facts.project);
    facts.checksum = tableChecksum(tableImage(table, mode));
    facts.mode = mode;
    facts.edited = edited;
    pendingEvent_ = journal::EVENT_DOWNLOAD;
    // The facts are copied in, so the line describes the file and table as they were before the
    // exchange, whatever changes during it.
    pending_ = [facts](journal::JsonObject& line, const journal::Outcome& outcome) {
        journal::addDownload(line, facts, outcome);
    };
}

void ConsoleJournal::settingsFollow(const MotorSettings& settings) {
    if (!active()) return;
    pendingEvent_ = "settings";
    // Captured by reference: the settings must live until the outcome arrives or nothingFollows
    // drops the closure.
    pending_ = [&settings](journal::JsonObject& line, const journal::Outcome& outcome) {
        journal::addSettings(line, settings, outcome);
    };
}

void ConsoleJournal::runStarted(const StartedItem& item) {
    if (!active()) return;
    journal::JsonObject line = record("run");
    // Items count from zero in the code and from one in the journal: index 0 is written as number
    // 1.
    line.text("item", item.macro ? "macro" : "position").number("number", item.index + 1);
    // A position's run depends on where the machine stands: it has no estimate.
    if (item.macro && item.estimated)
        line.number("estimate_ms", item.estimateUnits / UNITS_PER_MS).flag("repeats", item.repeats);
    write(line);
}

void ConsoleJournal::wentToZero() {
    if (active()) write(record("go_zero"));
}

void ConsoleJournal::stopSent(StopPlace place) {
    if (active()) write(record("stop").text("where", stopPlaceText(place)));
}

std::string ConsoleJournal::takeNewProblem() { return journal_.takeNewProblem(); }

void ConsoleJournal::sayProblemAtExit() const {
    if (journal_.linesLost() == 0) return;
    std::fprintf(stderr, "torvan: %llu line(s) of the journal were not written: %s\n",
                 static_cast<unsigned long long>(journal_.linesLost()),
                 journal_.firstProblem().c_str());
}
