// The console's account of what the controller holds: the title row's state, the items that
// would run otherwise than the screen shows, and a record adopted after a restart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/file_state.h"
#include "data/program_defaults.h"
#include "serial/controller_holding.h"
#include "serial/holding_text.h"

namespace {

const std::string PORT = "COM1";
const std::string PATH = "new1.dat";

// The table a start-up holds, its macro 3 two steps long.
std::unique_ptr<Project> startProject() {
    auto project = std::make_unique<Project>();
    fillProgramDefaults(*project);
    // Index 2 is macro 3. With length 2, its steps 0 and 1 are run and step 2 lies beyond the end,
    // which the item cases rely on.
    project->stepTable.macroLength[2] = 2;
    return project;
}

// What the screen shows against the holding: the table, its mode, path and port.
struct Shown {
    // The defaults are the same port, path and mode that confirmed() and failed() record, so once
    // the table is copied in, only a case's own change makes a difference.
    StepTable table;
    MotionMode mode = SameTime;
    std::string path = PATH;
    std::string port = PORT;
};

// A download that the controller confirmed; the last argument is the only difference from
// failed().
void confirmed(ControllerHolding& holding, const StepTable& table) {
    holding.downloaded(PORT, table, SameTime, PATH, true);
}
void failed(ControllerHolding& holding, const StepTable& table) {
    holding.downloaded(PORT, table, SameTime, PATH, false);
}

// A case first gives the holding its history, then alters what is shown, and names the state
// expected from comparing the two.
struct StateCase {
    const char* name;
    std::function<void(ControllerHolding&, const StepTable&)> before;  // given the start table
    std::function<void(Shown&)> change;                                // then shown
    HeldState state;
};

const auto nothing = [](Shown&) {};

TEST(ControllerHolding, SaysWhetherTheTableOnScreenIsTheOneInTheController) {
    // Edits count only in what is sent: an entry past the used ones or a changed text leaves the
    // table in the controller. Another project, mode or port is no edit but means that this one
    // was not downloaded. A failed download makes the state unknown for any project on that port,
    // as its old content may be partly overwritten.
    const StateCase cases[] = {
        {"NothingDownloaded", [](auto&, auto&) {}, nothing, HeldState::NotDownloaded},
        {"Confirmed", confirmed, nothing, HeldState::InTheController},
        {"ADelayEdited", confirmed,
         [](Shown& s) { storeStepDelay(s.table, macroStepEntry(2, 1), 9); }, HeldState::Edited},
        {"APositionEdited", confirmed,
         [](Shown& s) { storePosition(s.table, positionEntry(9), -5, 7); }, HeldState::Edited},
        {"AnEntryNeverSent", confirmed,
         [](Shown& s) { storePosition(s.table, USED_ENTRY_COUNT + 3, 100, 100); },
         HeldState::InTheController},
        {"OnlyTheTextsDiffer", confirmed, [](Shown& s) { s.table.entry[0].posXText[0] = '#'; },
         HeldState::InTheController},
        {"AnotherProject", confirmed, [](Shown& s) { s.path = "other.dat"; },
         HeldState::NotDownloaded},
        {"TheOtherMode", confirmed, [](Shown& s) { s.mode = DifferentTime; },
         HeldState::NotDownloaded},
        {"AnotherPort", confirmed, [](Shown& s) { s.port = "COM2"; }, HeldState::NotDownloaded},
        {"Failed", failed, nothing, HeldState::Unknown},
        {"FailedThenAnotherProject", failed, [](Shown& s) { s.path = "other.dat"; },
         HeldState::Unknown},
        {"ConfirmedThenFailed",
         [](ControllerHolding& h, const StepTable& t) {
             // The later result wins: a failure takes away what the earlier confirmation had
             // established, and the next case shows the reverse.
             confirmed(h, t);
             failed(h, t);
         },
         nothing, HeldState::Unknown},
        {"FailedThenConfirmed",
         [](ControllerHolding& h, const StepTable& t) {
             failed(h, t);
             confirmed(h, t);
         },
         nothing, HeldState::InTheController},
        {"SavedUnderAnotherName",
         [](ControllerHolding& h, const StepTable& t) {
             // The record follows the project to its new name, so saving under another name does
             // not ask for a new download.
             confirmed(h, t);
             h.projectRenamed(PATH, "copy.dat");
         },
         [](Shown& s) { s.path = "copy.dat"; }, HeldState::InTheController},
        {"AnotherProjectSaved",
         [](ControllerHolding& h, const StepTable& t) {
             // The renamed path is not the one recorded, so the record must keep its own.
             confirmed(h, t);
             h.projectRenamed("other.dat", "copy.dat");
         },
         nothing, HeldState::InTheController},
        {"SettingsSentAfterIt",
         [](ControllerHolding& h, const StepTable& t) {
             // Even refused settings say nothing about the table, which stays confirmed.
             confirmed(h, t);
             h.settingsSent(PORT, MotorSettings{}, false);
         },
         nothing, HeldState::InTheController},
    };
    const auto project = startProject();
    for (const StateCase& c : cases) {
        // A fresh holding for each case, so that no history carries over.
        ControllerHolding holding;
        c.before(holding, project->stepTable);
        auto shown = std::make_unique<Shown>();
        // Copied from the table the history was built with, then changed, so the holding does not
        // see the edit.
        shown->table = project->stepTable;
        c.change(*shown);
        EXPECT_EQ(holding.stateOf(shown->port, shown->table, shown->mode, shown->path), c.state)
            << c.name;
    }
}

// The indexes in both lists count from 0, so 2 is macro 3, and they stand in rising order as the
// loop below collects them.
struct ItemCase {
    const char* name;
    std::function<void(Shown&)> change;
    std::vector<int> changedMacros;  // 0..9
    std::vector<int> changedPositions;
};

// Only what the controller would run counts: a macro's steps within its length, its
// output lines and its length; a position's targets.
TEST(ControllerHolding, FindsTheItemsTheControllerHoldsOtherwise) {
    // The edits at steps 0 and 1 of macro 3 mark it as changed, but the one at step 2 does not,
    // since the length is 2. Raising the length to 3 marks it without any step being edited. The
    // other mode marks all twenty items, because each would then run differently.
    const ItemCase cases[] = {
        {"Unchanged", nothing, {}, {}},
        {"AStepWithinTheLength",
         [](Shown& s) { storeStepDistances(s.table, macroStepEntry(2, 1), 40, -3); },
         {2},
         {}},
        {"ADelay", [](Shown& s) { storeStepDelay(s.table, macroStepEntry(2, 0), 30); }, {2}, {}},
        {"AnOutputLine",
         [](Shown& s) { s.table.entry[macroStepEntry(2, 1)].outputLine = 1; },
         {2},
         {}},
        {"AStepBeyondTheLength",
         [](Shown& s) { storeStepDistances(s.table, macroStepEntry(2, 2), 40, 3); },
         {},
         {}},
        {"TheLength", [](Shown& s) { s.table.macroLength[2] = 3; }, {2}, {}},
        {"APosition", [](Shown& s) { storePosition(s.table, positionEntry(4), 1, 0); }, {}, {4}},
        {"TheOtherMode",
         [](Shown& s) { s.mode = DifferentTime; },
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    const auto project = startProject();
    for (const ItemCase& c : cases) {
        ControllerHolding holding;
        confirmed(holding, project->stepTable);
        auto shown = std::make_unique<Shown>();
        shown->table = project->stepTable;
        c.change(*shown);
        std::vector<int> macros;
        std::vector<int> positions;
        for (int i = 0; i < 10; ++i) {
            // The flag chooses the kind of item: true asks about macro i, false about position i.
            if (holding.itemChanged(PORT, shown->table, shown->mode, true, i)) macros.push_back(i);
            if (holding.itemChanged(PORT, shown->table, shown->mode, false, i))
                positions.push_back(i);
        }
        EXPECT_EQ(macros, c.changedMacros) << c.name;
        EXPECT_EQ(positions, c.changedPositions) << c.name;
    }
}

// Without a table known there is nothing to compare: the item runs as it always did.
TEST(ControllerHolding, AnItemOfAnUnknownTableIsNeverCalledChanged) {
    const auto project = startProject();
    auto edited = std::make_unique<StepTable>(project->stepTable);
    // A real difference in macro 1, so the false answers below come from the missing table and not
    // from equal ones.
    storeStepDelay(*edited, macroStepEntry(0, 0), 5);
    ControllerHolding holding;
    EXPECT_FALSE(holding.itemChanged(PORT, *edited, SameTime, true, 0)) << "nothing downloaded";
    failed(holding, project->stepTable);
    EXPECT_FALSE(holding.itemChanged(PORT, *edited, SameTime, true, 0)) << "a failed download";
    // After a failed download no table is handed out at all, not even the one that was being sent.
    EXPECT_EQ(holding.held(PORT), nullptr);
    confirmed(holding, project->stepTable);
    EXPECT_TRUE(holding.itemChanged(PORT, *edited, SameTime, true, 0));
    // The table is known for PORT only; on another port there is again nothing to compare.
    EXPECT_FALSE(holding.itemChanged("COM2", *edited, SameTime, true, 0));
}

// The estimates read the table as it went, whatever the screen's does since.
TEST(ControllerHolding, KeepsItsOwnCopyOfTheTableAndTheSettingsAcknowledged) {
    auto project = startProject();
    ControllerHolding holding;
    confirmed(holding, project->stepTable);
    // Edits the table that was passed in; the held delay must still be the 0 it had at the
    // download.
    storeStepDelay(project->stepTable, macroStepEntry(2, 0), 30);
    ASSERT_NE(holding.held(PORT), nullptr);
    EXPECT_EQ(holding.held(PORT)->table.entry[macroStepEntry(2, 0)].delay, 0);
    EXPECT_EQ(holding.held(PORT)->projectPath, PATH);
    // This run downloaded the table itself, so it is not marked as known only from an earlier
    // time.
    EXPECT_FALSE(holding.held(PORT)->asOf);

    MotorSettings settings;
    settings.stepSpeed = 40;
    // A confirmed table says nothing of the settings, so there are none until they are sent.
    EXPECT_EQ(holding.settings(PORT), nullptr);
    holding.settingsSent(PORT, settings, true);
    ASSERT_NE(holding.settings(PORT), nullptr);
    EXPECT_EQ(holding.settings(PORT)->stepSpeed, 40);
    EXPECT_EQ(holding.settings("COM2"), nullptr);
    settings.stepSpeed = 50;
    // A refusal withdraws the earlier acknowledged 40 as well; only lastSettings() still tells
    // what was tried, 50, and that it was not acknowledged.
    holding.settingsSent(PORT, settings, false);
    EXPECT_EQ(holding.settings(PORT), nullptr) << "refused: the controller's are unknown";
    ASSERT_NE(holding.lastSettings(PORT), nullptr);
    EXPECT_EQ(holding.lastSettings(PORT)->values.stepSpeed, 50);
    EXPECT_FALSE(holding.lastSettings(PORT)->acknowledged);
}

TEST(ControllerHolding, AdoptsAnEarlierRunsRecordOnlyWhenItsChecksumIsTheTables) {
    const auto project = startProject();
    // Taken over the image in the other mode than confirmed() uses, since the mode is part of what
    // is adopted.
    const uint8_t right = tableChecksum(tableImage(project->stepTable, DifferentTime));
    const auto at = WallClock::now() - std::chrono::hours(30);
    ControllerHolding holding;
    // The cast wraps 255 to 0, so the sum is wrong whatever the right one is. A refused record
    // must leave nothing behind, as the state after it shows.
    EXPECT_FALSE(
        holding.adopt(PORT, project->stepTable, DifferentTime, PATH, uint8_t(right + 1), at));
    EXPECT_EQ(holding.stateOf(PORT, project->stepTable, DifferentTime, PATH),
              HeldState::NotDownloaded);

    EXPECT_TRUE(holding.adopt(PORT, project->stepTable, DifferentTime, PATH, right, at));
    EXPECT_EQ(holding.stateOf(PORT, project->stepTable, DifferentTime, PATH),
              HeldState::InTheController);
    const HeldTable* held = holding.held(PORT);
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->asOf);
    // The time is that of the earlier download as passed in, not that of the adoption.
    EXPECT_EQ(held->at, at);
    EXPECT_EQ(held->checksum, right);

    confirmed(holding, project->stepTable);  // this run's own download replaces it
    EXPECT_FALSE(holding.held(PORT)->asOf);
}

// Sets the time zone to UTC for each test, because the words depend on local time and the
// machine's zone could move a time to another day.
class AsOfWords : public testing::Test {
protected:
    void SetUp() override {
        const char* zone = std::getenv("TZ");
        // Copied, since the text getenv points to may be gone after setenv.
        if (zone) formerZone_ = zone;
        // Kept apart from the text, so that an unset variable is not put back as an empty one.
        hadZone_ = zone != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (hadZone_)
            setenv("TZ", formerZone_.c_str(), 1);
        else
            unsetenv("TZ");
        // The C library takes up the restored zone only through this call.
        tzset();
    }

private:
    bool hadZone_ = false;
    std::string formerZone_;
};

// Builds a time from calendar numbers. tm counts years from 1900 and months from 0, so January
// 2027 is 127 and 0; timegm reads the fields as UTC, whatever TZ says.
WallClock::time_point utc(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return WallClock::from_time_t(timegm(&t));
}

TEST_F(AsOfWords, TellTheTimeOnTheSameDayAndTheDateBefore) {
    const auto now = utc(2027, 1, 2, 12, 19);
    EXPECT_EQ(asOfWords(utc(2027, 1, 2, 7, 5), now), "as of 07:05");
    // Only 12 hours and 20 minutes earlier, yet the date is shown: the calendar day decides, not
    // the time gone by.
    EXPECT_EQ(asOfWords(utc(2027, 1, 1, 23, 59), now), "as of Jan 1");
    // Two days back but in another year, so the year is added.
    EXPECT_EQ(asOfWords(utc(2026, 12, 31, 8, 0), now), "as of Dec 31 2026");
    // At midnight the new day has begun, so the morning before is already told by its date.
    EXPECT_EQ(asOfWords(utc(2027, 9, 30, 8, 0), utc(2027, 10, 1, 0, 0)), "as of Sep 30");
}

}  // namespace
