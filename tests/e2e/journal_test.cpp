// The journal as the operator's console and the scripted commands write it: one line for
// each event that reached the controller or the files, written as it happens; a journal
// that cannot be written is said and the console goes on; torvan --held reads it back.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "harness/piped_run.h"
#include "journal/journal.h"
#include "journal/json_line.h"
#include "journal/sha256.h"
#include "tests/data/file_size_limit.h"
#include "tests/e2e/controller_console.h"

namespace e2e {
namespace {

using journal::JsonMembers;

// Entry 0 of macro 1 at X 300, Y 513 with output 1, every other entry 0; every macro
// three steps long.
std::string projectText() {
    std::string text = "QuendarisTorvan_1\r\n300 513 0 1\r\n";
    for (int entry = 1; entry < 510; ++entry) text += "0 0 0 0\r\n";
    for (int macro = 0; macro < 10; ++macro) text += "3\r\n";
    return text;
}

class Journal : public ControllerConsoleTest {
protected:
    std::string journalPath() const { return workDir.pathOf("line.journal"); }

    void startWithJournal() { startAtTopLevel({{"TORVAN_JOURNAL", journalPath()}}); }

    // Every ended line of the journal, each of which must be a whole object; the one being
    // written may not be ended yet.
    std::vector<JsonMembers> lines() const {
        std::vector<JsonMembers> parsed;
        const std::string text = workDir.read("line.journal").value_or("");
        std::size_t from = 0;
        for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
            const auto line = journal::parseJsonObject(text.substr(from, end - from));
            EXPECT_TRUE(line) << "not a whole line: " << text.substr(from, end - from);
            if (line) parsed.push_back(*line);
        }
        return parsed;
    }

    // The last line of the event, once it is there; it must come within the usual bound.
    std::optional<JsonMembers> lineOf(const std::string& event) {
        const auto deadline = std::chrono::steady_clock::now() + DEFAULT_BOUND;
        do {
            const auto all = lines();
            for (auto line = all.rbegin(); line != all.rend(); ++line)
                if (line->at("event").text == event) return *line;
            console->settle(std::chrono::milliseconds(100));
        } while (std::chrono::steady_clock::now() < deadline);
        ADD_FAILURE() << "no " << event << " line in the journal:\n"
                      << workDir.read("line.journal").value_or("(none)");
        return std::nullopt;
    }

    std::vector<std::string> events() const {
        std::vector<std::string> names;
        for (const auto& line : lines()) names.push_back(line.at("event").text);
        return names;
    }

    void runMacroOne() {
        console->press(Key::F5);
        ASSERT_TRUE(console->waitForText("Macro:"));
        console->press(Key::Enter);
    }

    // The File menu's load or save, of the file typed.
    void loadOrSave(bool load, const std::string& name) {
        const std::string title = load ? "Load edited file" : "Save edited file";
        chooseMenuItem("File",
                       load ? "Load settings data from file" : "Save settings data to file");
        ASSERT_TRUE(console->waitForText(title));
        console->type(name);
        console->press(Key::Enter);
        ASSERT_TRUE(console->waitForTextGone(title));
    }

    void download() {
        chooseMenuItem("Config", "Send settings data to control panel");
        ASSERT_TRUE(console->waitForText("Download data to device"));
        console->press(Key::Enter);
    }
};

// "2027-01-02T13:19:02.123+01:00": 'd' a digit, '+' either sign.
bool isLocalTimeText(const std::string& text) {
    const std::string form = "dddd-dd-ddTdd:dd:dd.ddd+dd:dd";
    if (text.size() != form.size()) return false;
    for (std::size_t i = 0; i < form.size(); ++i) {
        const bool fits = form[i] == 'd'   ? std::isdigit(static_cast<unsigned char>(text[i]))
                          : form[i] == '+' ? text[i] == '+' || text[i] == '-'
                                           : text[i] == form[i];
        if (!fits) return false;
    }
    return true;
}

// Every line says when, by whom, and on which port and device.
void expectWitnessed(const JsonMembers& line, const std::string& device) {
    EXPECT_TRUE(isLocalTimeText(line.at("time").text)) << line.at("time").text;
    EXPECT_EQ(line.at("user").text, journal::userName());
    EXPECT_EQ(line.at("port").text, "COM1");
    EXPECT_EQ(line.at("device").text, device);
}

TEST_F(Journal, HasALineForEachEventThatReachedTheControllerOrTheFiles) {
    workDir.write("job.dat", projectText());
    startWithJournal();
    EXPECT_EQ(lineOf("start")->at("run").text, "console");

    console->press(Key::F2);
    ASSERT_TRUE(lineOf("go_zero"));
    EXPECT_EQ(received(), Bytes{0x05}) << "the line comes after the byte";

    console->press(Key::F6);
    EXPECT_EQ(lineOf("stop")->at("where").text, "at once");

    loadOrSave(true, "job.dat");
    const auto loaded = lineOf("load");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->at("project").text,
              std::filesystem::canonical(workDir.pathOf("job.dat")).string());
    EXPECT_EQ(loaded->at("sha256").text, journal::sha256Hex(projectText()));

    download();
    // Written as the outcome is known, while its message still waits for the operator.
    ASSERT_TRUE(console->waitForText("Download OK."));
    const auto downloaded = lineOf("download");
    ASSERT_TRUE(downloaded);
    EXPECT_TRUE(screen().contains("Download OK."));
    const Bytes table = controller->lastTable();
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(downloaded->at("checksum").text,
              std::to_string(std::accumulate(table.begin(), table.end(), 0) % 256));
    EXPECT_EQ(downloaded->at("project").text, loaded->at("project").text);
    EXPECT_EQ(downloaded->at("sha256").text, journal::sha256Hex(projectText()));
    EXPECT_EQ(downloaded->at("mode").text, "Same time");
    EXPECT_EQ(downloaded->at("edited").text, "false");
    EXPECT_EQ(downloaded->at("result").text, "ok");
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForTextGone("Download OK."));

    runMacroOne();
    const auto run = lineOf("run");
    ASSERT_TRUE(run);
    EXPECT_EQ(run->at("item").text, "macro");
    EXPECT_EQ(run->at("number").text, "1");
    EXPECT_EQ(run->at("repeats").text, "false");
    EXPECT_GT(std::stoll(run->at("estimate_ms").text), 0);
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Macro:"));

    loadOrSave(false, "copy.dat");
    const auto saved = lineOf("save");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->at("sha256").text,
              journal::sha256Hex(workDir.read("copy.dat").value_or("missing")));

    console->press(Key::F10);
    ASSERT_TRUE(console->exitsWith(0));
    EXPECT_EQ(lineOf("end")->at("status").text, "0");
    EXPECT_EQ(workDir.read("line.journal").value_or("").back(), '\n');
    EXPECT_EQ(events(), (std::vector<std::string>{"start", "go_zero", "stop", "load", "download",
                                                  "run", "save", "end"}));
    for (const auto& line : lines()) expectWitnessed(line, controller->slavePath());
}

struct StopCase {
    const char* name;
    bool download;        // or a macro's start
    std::size_t pressAt;  // bytes received when F6 is pressed
    const char* where;
};

class JournalOfAStop : public Journal, public testing::WithParamInterface<StopCase> {};

// The line says where the Stop went out: at once, after the index it had to wait for, or
// after the download whose blocks it must not cut.
TEST_P(JournalOfAStop, SaysWhereItWentOut) {
    misbehave(false, GetParam().download ? 10 : 1500);
    startWithJournal();
    if (GetParam().download) {
        download();
        ASSERT_TRUE(console->waitForText("Serial communication..."));
    } else {
        runMacroOne();
    }
    ASSERT_TRUE(controller->waitForBytes(GetParam().pressAt, 10000));
    console->press(Key::F6);
    EXPECT_EQ(lineOf("stop")->at("where").text, GetParam().where);
    // The Stop's line follows its byte, and the exchange's own line is there too.
    ASSERT_TRUE(lineOf(GetParam().download ? "download" : "run"));
}

INSTANTIATE_TEST_SUITE_P(
    Journal, JournalOfAStop,
    testing::Values(StopCase{"InTheCommandsWait", false, 1, "after the index"},
                    StopCase{"InTheIndexWait", false, 6, "at once"},
                    StopCase{"AmidTheBlocks", true, 200, "after the download"}),
    [](const testing::TestParamInfo<StopCase>& test) { return test.param.name; });

TEST_F(Journal, AConversationThatFailedSaysWhatWasAwaited) {
    misbehave(true, 0);
    startWithJournal();
    runMacroOne();
    const auto failed = lineOf("communication_error");
    ASSERT_TRUE(failed);
    EXPECT_NE(failed->at("awaited").text.find("no reply to"), std::string::npos)
        << failed->at("awaited").text;
    EXPECT_NE(failed->at("message").text.find("Communication error !"), std::string::npos);
}

struct Unwritable {
    const char* name;
    const char* reason;  // on the title row
};

class AnUnwritableJournal : public Journal, public testing::WithParamInterface<Unwritable> {};

// Said once on the title row and at the exit; the console goes on as without a journal.
TEST_P(AnUnwritableJournal, IsSaidAndTheConsoleGoesOn) {
    const std::string kind = GetParam().name;
    std::optional<FileSizeLimit> fullDisk;
    std::string path = journalPath();
    if (kind == "NamedPipe") {
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    } else if (kind == "Terminal") {
        path = "/dev/tty";
    } else if (kind == "MissingFolder") {
        path = workDir.pathOf("gone/line.journal");
    } else if (kind == "ReadOnlyFile") {
        workDir.write("line.journal", "");
        ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    } else {
        // Room for a few hundred bytes more: the first line is cut short, the rest refused.
        workDir.write("line.journal", std::string(8191, 'x') + "\n");
        fullDisk.emplace(8192 + 40);
    }
    startAtTopLevel({{"TORVAN_JOURNAL", path}});
    ASSERT_TRUE(console->waitForText(std::string("Journal not written: ") + GetParam().reason));
    console->press(Key::F2);
    ASSERT_TRUE(controller->waitForBytes(1, 10000)) << "the console goes on";
    ASSERT_TRUE(console->waitForTextGone("Journal not written"));
    console->press(Key::F2);
    console->settle();
    EXPECT_FALSE(screen().contains("Journal not written")) << "said once\n" << screen().dump();
    console->press(Key::F10);
    ASSERT_TRUE(console->exitsWith(0));
    EXPECT_NE(console->output().find("line(s) of the journal were not written: " + path),
              std::string::npos)
        << console->output();
}

INSTANTIATE_TEST_SUITE_P(Journal, AnUnwritableJournal,
                         testing::Values(Unwritable{"NamedPipe", "it is a named pipe"},
                                         Unwritable{"Terminal", "it is a device"},
                                         Unwritable{"MissingFolder", "the folder does not"},
                                         Unwritable{"ReadOnlyFile", "the file is read-only"},
                                         Unwritable{"FullDisk", "the disk is full"}),
                         [](const testing::TestParamInfo<Unwritable>& test) {
                             return test.param.name;
                         });

class Held : public Journal {
protected:
    PipedRun run(std::vector<std::string> arguments, Environment environment = {}) {
        return runScript(std::move(arguments), std::move(environment));
    }

    void SetUp() override {
        Journal::SetUp();
        workDir.write("torvan.stp", std::string("\x00\x00\x00\x00\x00\x01\x01\x01\x00\x00", 10));
        workDir.write("job.dat", projectText());
    }
};

TEST_F(Held, SaysWhatTheLastDownloadToThePortLeftInTheController) {
    const PipedRun none = run({"--held"}, {{"TORVAN_JOURNAL", journalPath()}});
    EXPECT_EQ(none.status, ExitStatus::exited(1));
    EXPECT_NE(none.err.find("has no download to COM1"), std::string::npos) << none.err;

    ASSERT_EQ(run({"--journal", journalPath(), "--download", "job.dat"}).status,
              ExitStatus::exited(0));
    const PipedRun held = run({"--journal", journalPath(), "--held"});
    EXPECT_EQ(held.status, ExitStatus::exited(0)) << held.err;
    EXPECT_NE(held.out.find("COM1 = " + controller->slavePath()), std::string::npos) << held.out;
    EXPECT_NE(held.out.find(std::filesystem::canonical(workDir.pathOf("job.dat")).string()),
              std::string::npos)
        << held.out;
    EXPECT_NE(held.out.find(journal::sha256Hex(projectText())), std::string::npos) << held.out;
    EXPECT_NE(held.out.find("sent by   " + journal::userName()), std::string::npos) << held.out;
    EXPECT_EQ(events(), (std::vector<std::string>{"start", "download", "end"}))
        << "--held writes nothing";

    // A download that failed leaves the table unknown, whatever came before it.
    misbehave(true, 0);
    EXPECT_EQ(run({"--journal", journalPath(), "--download", "job.dat"}).status,
              ExitStatus::exited(1));
    const PipedRun unknown = run({"--journal", journalPath(), "--held"});
    EXPECT_EQ(unknown.status, ExitStatus::exited(1));
    EXPECT_EQ(unknown.out, "");
    EXPECT_NE(unknown.err.find("is not known"), std::string::npos) << unknown.err;
    EXPECT_EQ(lineOf("download")->at("result").text, "failed");
}

// Two production lines that share one journal: each run's lines are whole, and both
// downloads are there, each with its own device.
TEST_F(Held, TwoRunsAtOnceShareOneJournal) {
    const auto second = startController(false);
    std::vector<PipedRun> runs(2);
    std::thread other([&] {
        runs[1] = run(
            {"--journal", journalPath(), "--download", "job.dat", "--port", second->slavePath()});
    });
    runs[0] = run({"--journal", journalPath(), "--download", "job.dat"});
    other.join();
    for (const PipedRun& done : runs) EXPECT_EQ(done.status, ExitStatus::exited(0)) << done.err;
    std::vector<std::string> devices;
    for (const auto& line : lines())
        if (line.at("event").text == "download") devices.push_back(line.at("device").text);
    std::sort(devices.begin(), devices.end());
    std::vector<std::string> expected{controller->slavePath(), second->slavePath()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(devices, expected);
    EXPECT_EQ(lines().size(), 6u) << "a start, a download and an end of each";
}

struct Restart {
    const char* name;
    bool lastFailed;        // the last download to the port ended in an error
    bool fileChanged;       // the project file changed after its download
    const char* atStart;    // what the title row says of the start-up table
    const char* afterLoad;  // and of job.dat once loaded
};

class ARestartedConsole : public Held, public testing::WithParamInterface<Restart> {};

// Knows from the journal what this PC last sent to the controller on its port.
TEST_P(ARestartedConsole, TakesWhatTheJournalSaysTheControllerHolds) {
    ASSERT_EQ(run({"--journal", journalPath(), "--download", "job.dat"}).status,
              ExitStatus::exited(0));
    if (GetParam().lastFailed) {
        misbehave(true, 0);
        ASSERT_EQ(run({"--journal", journalPath(), "--download", "job.dat"}).status,
                  ExitStatus::exited(1));
        misbehave(false, 0);
    }
    if (GetParam().fileChanged) workDir.write("job.dat", projectText() + "\r\n");
    startWithJournal();
    ASSERT_TRUE(console->waitForText(GetParam().atStart));
    loadOrSave(true, "job.dat");
    console->press(Key::Right);  // the load's notice goes at the next key
    ASSERT_TRUE(console->waitForText(GetParam().afterLoad));
}

INSTANTIATE_TEST_SUITE_P(
    Journal, ARestartedConsole,
    testing::Values(Restart{"SameFile", false, false, "not downloaded", "in the controller as of "},
                    Restart{"FileChangedSince", false, true, "not downloaded",
                            "job.dat, Same time, not downloaded"},
                    Restart{"LastDownloadFailed", true, false, "controller's table unknown",
                            "controller's table unknown"}),
    [](const testing::TestParamInfo<Restart>& test) { return test.param.name; });

struct SettingsCase {
    const char* name;
    int settingsResult;  // the controller's reply after the six bytes
    const char* result;
    const char* cause;
};

class JournalOfTheSettings : public Held, public testing::WithParamInterface<SettingsCase> {};

// --send-settings journals as the console does: the values sent, and how it went.
TEST_P(JournalOfTheSettings, NamesTheValuesSentAndTheOutcome) {
    workDir.write("torvan.stp", std::string("\x01\x00\x01\x00\x01\x07\x08\x09\x01\x01", 10));
    sim::Misbehaviour misbehaviour;
    misbehaviour.settingsResult = GetParam().settingsResult;
    controller->setMisbehaviour(misbehaviour);
    run({"--journal", journalPath(), "--send-settings"});
    const auto sent = lineOf("settings");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->at("result").text, GetParam().result);
    const auto cause = sent->find("cause");
    if (*GetParam().cause == '\0') {
        EXPECT_EQ(cause, sent->end()) << "a cause only for a failure";
    } else {
        ASSERT_NE(cause, sent->end());
        EXPECT_EQ(cause->second.text, GetParam().cause);
    }
    ASSERT_EQ(controller->lastSettings().size(), 6u);
    // The values, an object of their own in the line.
    const std::string text = workDir.read("line.journal").value_or("");
    const std::size_t from = text.find("\"settings\":{") + 11;
    const auto settings =
        journal::parseJsonObject(text.substr(from, text.find('}', from) - from + 1));
    ASSERT_TRUE(settings) << text;
    EXPECT_EQ(settings->at("stepSpeed").text, std::to_string(controller->lastSettings()[1]));
    EXPECT_EQ(settings->at("pwmHigh").text, std::to_string(controller->lastSettings()[4]));
    EXPECT_EQ(settings->at("pwmLow").text, std::to_string(controller->lastSettings()[5]));
    EXPECT_EQ(settings->at("motionMode").text, "Same time");
    EXPECT_EQ(events(), (std::vector<std::string>{"start", "settings", "end"}));
}

INSTANTIATE_TEST_SUITE_P(
    Journal, JournalOfTheSettings,
    testing::Values(SettingsCase{"Taken", sim::ANSWER_DEFAULT, "ok", ""},
                    SettingsCase{"Refused", 110, "failed", "EEPROM write error !"}),
    [](const testing::TestParamInfo<SettingsCase>& test) { return test.param.name; });

}  // namespace
}  // namespace e2e
