#pragma once
// What the console and its scripted commands tell the journal: each event that reaches
// the controller or the files, as it happens. It stands between the exchanges and the
// reporter that shows their outcome, so a download's or a setting's line is written the
// moment its outcome is known, before the message waits for the operator.

#include <functional>
#include <optional>
#include <string>

#include "journal/journal.h"
#include "serial/exchange_reporter.h"
#include "serial/stop_watch.h"

class ControllerLink;
struct MotorSettings;
struct StartedItem;
struct StepTable;

class ConsoleJournal final : public ExchangeReporter {
public:
    explicit ConsoleJournal(const ControllerLink& link) : link_(link) {}

    // The journal that path names, or else TORVAN_JOURNAL; none when neither is set.
    void open(const char* path);
    bool active() const { return journal_.active(); }
    const std::string& path() const { return journal_.path(); }
    // A project file as the journal names it: a path that does not depend on where the
    // console was started.
    static std::string journalPath(const std::string& projectPath);

    // Where the outcomes go on to be shown; none by default.
    void passOnTo(ExchangeReporter* shown) { shown_ = shown; }
    void error(const std::string& lines) override;
    void confirmation(const std::string& lines) override;
    void waitingForController() override;
    void waitOver() override;

    // run: "console", "--download" or "--send-settings". The end is written only after a
    // start: a console that never came up has nothing to end.
    // operatorMode: the console's own run says whether it is in operator mode.
    void started(const char* run, std::optional<bool> operatorMode = std::nullopt);
    void ended(int exitStatus);
    // event: "load" or "save"; path: the project file as the console names it.
    void filed(const char* event, const std::string& path);
    // The exchange about to be made: its outcome writes its line. nothingFollows after it,
    // for one that never went out (a confirmation cancelled).
    void downloadFollows(const std::string& projectPath, const StepTable& table, MotionMode mode,
                         bool edited);
    void settingsFollow(const MotorSettings& settings);  // read as the outcome comes
    void nothingFollows() { pending_ = nullptr; }
    // A start the controller answered, with what the title row's monitor counts from.
    void runStarted(const StartedItem& item);
    void wentToZero();
    void stopSent(StopPlace place);
    // While set, each line names the control socket and the peer's user as where it came
    // from; empty: the console's own.
    void fromControlSocket(const std::string& user) { outsideUser_ = user; }

    // The first line that could not be written, once: the title row says it.
    std::string takeNewProblem();
    // After the screen is given back: the journal's failure, if any, on standard error.
    void sayProblemAtExit() const;

private:
    void write(const journal::JsonObject& record);
    journal::JsonObject record(std::string_view event);
    void outcome(const journal::Outcome& outcome);

    const ControllerLink& link_;
    journal::Journal journal_;
    ExchangeReporter* shown_ = nullptr;
    std::function<void(journal::JsonObject&, const journal::Outcome&)> pending_;
    std::string outsideUser_;
    std::string pendingEvent_;
    bool started_ = false;
};
