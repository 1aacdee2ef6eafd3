// What the controller holds, as the console witnessed it: the title row's word on the table
// on screen, the question before a changed item runs, and the run monitor of the table the
// controller runs.
#include <cstdio>
#include <optional>
#include <string>

#include "os/wire.h"
#include "tests/e2e/control_client.h"
#include "tests/e2e/editor_console.h"

namespace e2e {
namespace {

constexpr int TITLE_ROW = 22;  // from 0: three rows above the bottom of 25

// A Same-time project whose macro 1 waits 5 s, macro 3 30 s, and stored position 2 stands
// at (positionTwoX, 0).
std::string projectText(int positionTwoX = 0) {
    std::string text = "QuendarisTorvan_1\r\n";
    for (int entry = 0; entry < 510; ++entry) {
        char line[32];
        const int delay = entry == 0 ? 5 : entry == 100 ? 30 : 0;
        std::snprintf(line, sizeof line, "%6d      0 %2d 0\r\n", entry == 501 ? positionTwoX : 0,
                      delay);
        text += line;
    }
    for (int macro = 0; macro < 10; ++macro) text += "1\r\n";
    return text;
}

const std::string kMacro3Changed = "Macro 3 was changed after the download.";
const std::string kRunsTheDownloaded = "The controller runs the downloaded one.";

class HeldTable : public EditorConsoleTest {
protected:
    testing::AssertionResult rowShows(const std::string& text) {
        if (HasFatalFailure()) return lost();
        return console->waitUntil("row 22 showing \"" + text + "\"", [text](const Screen& s) {
            return s.rowContains(TITLE_ROW, text);
        });
    }

    // new1.dat loaded as the last edited file, its notice dismissed with a key.
    void loadProject(Environment environment = {}) {
        workDir.write("new1.dat", projectText());
        workDir.write("torvan.cfg", "Serialport:COM1\r\nnew1.dat\r\nnew2.dat\r\n");
        startAtTopLevel(std::move(environment));
        reloadProject();
    }

    void reloadProject() {
        if (HasFatalFailure()) return;
        chooseMenuItem("File", "Load data from last edited file");
        ASSERT_TRUE(rowShows("Loaded "));
        console->press(Key::Right);
        ASSERT_TRUE(rowShows(", Same time, "));
    }

    // The delay of macro 3's first step, through the macro editor.
    void editMacro3Delay(const std::string& delay) {
        if (HasFatalFailure()) return;
        chooseMenuItem("Config", "Macro programs settings");
        ASSERT_TRUE(console->waitForText("Macro 10"));
        console->press(Key::Down);
        console->press(Key::Down);
        console->press(Key::Enter);
        ASSERT_TRUE(console->waitForText("Macro 3 /"));
        typeInto('d', delay);
        console->press(Key::Enter);  // OK-Next stores the step
        ASSERT_TRUE(console->waitForText("Position 2 "));
        console->press(Key::Escape);
        ASSERT_TRUE(console->waitForTextGone("Position X:"));
    }

    // The Setup's motion mode: one line down is Different time, one up Same time.
    void switchMode(Key way) {
        if (HasFatalFailure()) return;
        chooseMenuItem("Config", "Motor control setup");
        ASSERT_TRUE(console->waitForText("Step speed:"));
        console->press('r', Mod::Alt);
        console->press(way);
        console->press(Key::Enter);
        ASSERT_TRUE(console->waitForText("Download OK."));
        console->press(Key::Enter);
        ASSERT_TRUE(console->waitForTextGone("Download OK."));
    }

    // From the top level: F5 or F4, `downs` lines down the Select dialog, OK.
    void choose(Key key, int downs) {
        if (HasFatalFailure()) return;
        console->press(key);
        ASSERT_TRUE(console->waitForText(key == Key::F5 ? "Macro:" : "Position:"));
        for (int i = 0; i < downs; ++i) console->press(Key::Down);
        console->press(Key::Enter);
    }

    testing::AssertionResult asked(const std::string& first) {
        if (HasFatalFailure()) return lost();
        auto shown = console->waitForText(first);
        if (!shown) return shown;
        if (!screen().contains(kRunsTheDownloaded) || !screen().contains("Run it?"))
            return testing::AssertionFailure() << "not the whole question\n" << screen().dump();
        return testing::AssertionSuccess();
    }

    std::size_t downloadBytes() const { return 1 + 5376; }

    // What reached the controller after its first `from` bytes.
    Bytes receivedAfter(std::size_t from) const {
        const Bytes all = received();
        return all.size() < from ? Bytes{} : Bytes(all.begin() + long(from), all.end());
    }
};

TEST_F(HeldTable, TheRowSaysWhetherTheTableOnScreenIsTheOneInTheController) {
    loadProject();
    EXPECT_TRUE(rowShows("new1.dat, Same time, not downloaded"));
    download();
    EXPECT_TRUE(rowShows("new1.dat, Same time, in the controller"));
    EXPECT_TRUE(screen().rowContains(TITLE_ROW, "Stepper Console") &&
                screen().rowContains(TITLE_ROW, "COM1"))
        << screen().dump();

    editMacro3Delay("8");
    EXPECT_TRUE(rowShows("new1.dat, Same time, edited since the download"));
    editMacro3Delay("30");  // back as it went: the controller holds it again
    EXPECT_TRUE(rowShows("new1.dat, Same time, in the controller"));

    switchMode(Key::Down);
    EXPECT_TRUE(rowShows("new1.dat, Different time, not downloaded"));
    switchMode(Key::Up);
    EXPECT_TRUE(rowShows("new1.dat, Same time, in the controller"));

    workDir.write("other.dat", projectText());
    chooseMenuItem("File", "Load settings data from file");
    ASSERT_TRUE(console->waitForText("Load edited file"));
    console->type("other.dat");
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForTextGone("Load edited file"));
    console->press(Key::Right);
    EXPECT_TRUE(rowShows("other.dat, Same time, not downloaded"));
}

struct FailedDownload {
    const char* name;
    sim::Misbehaviour misbehaviour;
    const char* message;
};

void PrintTo(const FailedDownload& failure, std::ostream* out) { *out << failure.name; }

sim::Misbehaviour silentController() {
    sim::Misbehaviour m;
    m.silent = true;
    return m;
}
sim::Misbehaviour refusedBlock() {
    sim::Misbehaviour m;
    m.blockAnswers[60] = DEV_NAK;
    return m;
}
sim::Misbehaviour wrongChecksum() {
    sim::Misbehaviour m;
    m.checksum = sim::Checksum::Wrong;
    return m;
}

class FailedDownloads : public HeldTable, public testing::WithParamInterface<FailedDownload> {};

// After a good download the controller held the table; a failed one may have left any part
// of it written.
TEST_P(FailedDownloads, LeaveTheControllersTableUnknownAndAChangedItemRunsAsBefore) {
    loadProject();
    download();
    ASSERT_TRUE(rowShows("new1.dat, Same time, in the controller"));
    controller->setMisbehaviour(GetParam().misbehaviour);
    download(GetParam().message);
    EXPECT_TRUE(rowShows("new1.dat, Same time, controller's table unknown"));

    if (GetParam().misbehaviour.silent) return;  // nothing would answer the start
    editMacro3Delay("8");
    EXPECT_TRUE(rowShows("controller's table unknown"));
    const std::size_t before = controller->receivedBytes().size();
    choose(Key::F5, 2);
    ASSERT_TRUE(controller->waitForBytes(before + 6, 10000)) << screen().dump();
    EXPECT_FALSE(screen().contains(kMacro3Changed)) << screen().dump();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedDownloads,
    testing::Values(FailedDownload{"Silent", silentController(), "Communication error !"},
                    FailedDownload{"BlockRefused", refusedBlock(), "EEPROM write error !"},
                    FailedDownload{"WrongChecksum", wrongChecksum(), "Checksum error !"}),
    [](const auto& test) { return std::string(test.param.name); });

// A terminal narrowed to 70 columns leaves the row 46: the full words of an edited table just
// fit beside the path, those of an unknown one do not.
TEST_F(HeldTable, ANarrowRowTakesTheBriefWordsOnlyWhereTheFullOnesDoNotFit) {
    loadProject();
    download();
    editMacro3Delay("8");
    controller->setMisbehaviour(wrongChecksum());
    console->resize(25, 70);
    ASSERT_TRUE(console->waitUntil("the row laid out anew", [](const Screen& s) {
        return s.cols() == 70 && s.textAt(TITLE_ROW, 64, 4) == "COM1";
    }));
    EXPECT_TRUE(rowShows(" new1.dat, Same time, edited since the download COM1"));
    download("Checksum error !");
    EXPECT_TRUE(rowShows(" new1.dat, Same time, table unknown "));
    EXPECT_TRUE(screen().rowContains(TITLE_ROW, "COM1")) << screen().dump();
}

// The Stop asked for during the transfer goes out after it; the controller confirmed the
// table first.
TEST_F(HeldTable, AStopDuringTheDownloadFollowsItAndTheTableStaysInTheController) {
    sim::Misbehaviour slow;
    slow.delayMs = 10;
    controller->setMisbehaviour(slow);
    loadProject();
    chooseMenuItem("Config", "Send settings data to control panel");
    ASSERT_TRUE(console->waitForText("Download data to device"));
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForText("Serial communication..."));
    console->press(Key::F6);
    ASSERT_TRUE(console->waitForText("Stop follows the download."));
    ASSERT_TRUE(console->waitForText("Download OK.", std::chrono::seconds(10)));
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForTextGone("Download OK."));
    EXPECT_TRUE(rowShows("new1.dat, Same time, in the controller"));
    ASSERT_TRUE(controller->waitForBytes(downloadBytes() + 1, 10000));
    EXPECT_EQ(controller->receivedBytes()[downloadBytes()].value, 0x0B) << "the Stop follows";
}

// No sends nothing and Yes the run command; the countdown is the downloaded macro's 30 s,
// not the 5 s on screen; an unchanged macro runs without a word.
TEST_F(HeldTable, AChangedMacroRunsOnlyAfterYesAndCountsDownTheDownloadedOne) {
    loadProject();
    download();
    editMacro3Delay("5");
    ASSERT_TRUE(rowShows("edited since the download"));
    const std::size_t downloaded = controller->receivedBytes().size();

    choose(Key::F5, 2);
    ASSERT_TRUE(asked(kMacro3Changed));
    console->press(Key::Enter);  // the focus starts on No
    ASSERT_TRUE(console->waitForTextGone(kMacro3Changed));
    ASSERT_TRUE(console->waitForText("Macro:")) << "back in the Select dialog";
    console->settle(std::chrono::milliseconds(300));
    EXPECT_EQ(controller->receivedBytes().size(), downloaded) << "No sends nothing";

    console->press(Key::Enter);  // OK again, on macro 3
    ASSERT_TRUE(asked(kMacro3Changed));
    console->press('y', Mod::Alt);
    ASSERT_TRUE(controller->waitForBytes(downloaded + 6, 10000));
    EXPECT_EQ(receivedAfter(downloaded), (Bytes{0x06, 2, 2, 2, 2, 2}));
    std::optional<int> left;
    EXPECT_TRUE(console->waitUntil("the downloaded macro's estimate", [&](const Screen& s) {
        const std::string row = s.row(TITLE_ROW);
        const std::size_t at = row.find("Macro 3: about ");
        if (at == std::string::npos) return false;
        left = std::stoi(row.substr(at + 15));
        return true;
    }));
    EXPECT_GT(left.value_or(0), 20) << screen().dump();

    console->press(Key::Up);
    console->press(Key::Up);  // macro 1, unchanged
    console->press(Key::Enter);
    ASSERT_TRUE(controller->waitForBytes(downloaded + 12, 10000));
    EXPECT_FALSE(screen().contains(kMacro3Changed)) << screen().dump();
    EXPECT_FALSE(screen().contains("Run it?")) << screen().dump();
    EXPECT_EQ(receivedAfter(downloaded + 6), (Bytes{0x06, 0, 0, 0, 0, 0}));
}

// The file changed under the same name and loaded again: its position 2 is not the
// controller's.
TEST_F(HeldTable, AChangedPositionAsksInItsOwnWords) {
    loadProject();
    download();
    workDir.write("new1.dat", projectText(250));
    reloadProject();
    EXPECT_TRUE(rowShows("new1.dat, Same time, edited since the download"));
    const std::size_t downloaded = controller->receivedBytes().size();

    choose(Key::F4, 1);
    ASSERT_TRUE(asked("Position 2 was changed after the download."));
    console->press('y', Mod::Alt);
    ASSERT_TRUE(controller->waitForBytes(downloaded + 6, 10000));
    EXPECT_EQ(receivedAfter(downloaded), (Bytes{0x07, 1, 1, 1, 1, 1}));
    ASSERT_TRUE(rowShows("Position 2: ")) << "the start is over";

    console->press(Key::Down);  // position 3, unchanged
    console->press(Key::Enter);
    ASSERT_TRUE(controller->waitForBytes(downloaded + 12, 10000));
    EXPECT_FALSE(screen().contains("Run it?")) << screen().dump();
    EXPECT_EQ(receivedAfter(downloaded + 6), (Bytes{0x07, 2, 2, 2, 2, 2}));
}

// From the control socket nobody is there to be asked: a changed item is refused with the
// reason, and an unchanged one runs.
TEST_F(HeldTable, TheControlSocketRefusesAChangedItemWithTheReason) {
    const std::string path = workDir.path() + "/line.sock";
    loadProject({{"TORVAN_CONTROL", path}});
    download();
    workDir.write("new1.dat", projectText(250));
    reloadProject();
    ASSERT_TRUE(rowShows("edited since the download"));
    const std::size_t downloaded = controller->receivedBytes().size();
    ControlClient client(path);
    ASSERT_TRUE(client.connected());
    const auto ask = [&](const std::string& command) {
        EXPECT_TRUE(client.send(command + "\n"));
        std::optional<std::string> answer;
        EXPECT_TRUE(console->waitUntil("the answer to " + command, [&](const Screen&) {
            if (!answer) answer = client.takeLine();
            return answer.has_value();
        }));
        return answer.value_or("");
    };
    EXPECT_NE(ask("status").find(R"("controller":"edited since the download")"), std::string::npos);
    EXPECT_EQ(ask("run position 2"),
              R"({"ok":false,"error":"Position 2 was changed after the download; the controller )"
              R"(runs the downloaded one: download the table first"})");
    EXPECT_FALSE(screen().contains("Run it?")) << screen().dump();
    EXPECT_EQ(ask("run position 3").rfind(R"({"ok":true,"started":"Position 3")", 0), 0u);
    ASSERT_TRUE(controller->waitForBytes(downloaded + 6, 10000));
    EXPECT_EQ(receivedAfter(downloaded), (Bytes{0x07, 2, 2, 2, 2, 2}));
}

}  // namespace
}  // namespace e2e
