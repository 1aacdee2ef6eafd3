// The library's window menu (Ctrl-^, Shift-F10) opens on no window of the console: its keys,
// and each of its entries' keys after them, leave every kind of window as it was or let it
// go its own way, and a hot key afterwards finds no window that is gone. Neither Alt-1..9
// nor a click raises a dialog over the box that runs above it. The console then still draws
// its screen, sends the stop on F6 and ends on a signal.
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/e2e/controller_console.h"
#include "tests/e2e/unsaved_edit.h"

namespace e2e {
namespace {

constexpr uint8_t DEV_STOP = 0x0B;
constexpr char CTRL_CARET[] = "\x1e";

// What the window menu shows, or its Move/Size mode: never on the screen.
const std::vector<std::string> kWindowMenuTexts{"Move/Size", "Arrow keys: Move", "Esc: Cancel"};

const char* const kHelpFixture = ".topic Contents=0\n Fixture contents\n";
// COM1 chosen before, so that the port dialog waits for the menu.
const char* const kConfig = "Serialport:COM1\r\nnew1.dat\r\nnew2.dat";

class WindowMenuTest : public ControllerConsoleTest {
protected:
    void SetUp() override { controller = startController(false); }

    testing::AssertionResult noWindowMenu() {
        for (const auto& text : kWindowMenuTexts)
            if (screen().contains(text))
                return testing::AssertionFailure() << "\"" << text << "\" is on the screen\n"
                                                   << screen().dump();
        return testing::AssertionSuccess();
    }

    // The console runs, draws its status line, sends the stop on F6, and ends on SIGTERM.
    void expectConsoleAnswers() {
        ASSERT_FALSE(console->waitForExit(Duration(0))) << console->report();
        ASSERT_TRUE(console->waitUntil("the menu bar and the status line", [](const Screen& s) {
            return s.rowContains(0, "Step motor control") && s.rowContains(24, "F6-Stop") &&
                   s.rowContains(24, "F10-Quit");
        }));
        EXPECT_TRUE(noWindowMenu());
        const std::size_t before = received().size();
        console->press(Key::F6);
        ASSERT_TRUE(controller->waitForBytes(before + 1, 10000)) << console->report();
        const Bytes after = received();
        EXPECT_NE(std::find(after.begin() + long(before), after.end(), DEV_STOP), after.end())
            << "F6 sent no stop byte";
        ASSERT_EQ(kill(console->pid(), SIGTERM), 0);
        EXPECT_TRUE(console->exitsWith(128 + SIGTERM));
    }
};

struct WindowKind {
    const char* name;
    std::function<void(TerminalSession&, const TempDir&)> open;  // from the top level
    const char* shown;                                           // while it is open
};

struct MenuEntry {
    const char* name;
    std::function<void(TerminalSession&)> choose;  // after the window menu's key
};

void PrintTo(const WindowKind& window, std::ostream* out) { *out << window.name; }
void PrintTo(const MenuEntry& entry, std::ostream* out) { *out << entry.name; }

void fromMenu(TerminalSession& console, const char* menu, const char* item) {
    ASSERT_TRUE(console.clickText(menu));
    ASSERT_TRUE(console.waitForText(item));
    ASSERT_TRUE(console.clickText(item));
}

const WindowKind kWindows[] = {
    {"MessageBox",
     [](TerminalSession& c, const TempDir&) { fromMenu(c, "File", "Load data from last"); },
     "Load error !"},
    {"QuestionBox",
     [](TerminalSession& c, const TempDir&) {
         editFirstPositionAndStayInTheList(c);
         c.press(Key::Escape);
         ASSERT_TRUE(c.waitForTextGone("Pos.X"));
         c.press(Key::F10);
     },
     "Edited file not saved!"},
    {"About", [](TerminalSession& c, const TempDir&) { fromMenu(c, "Help", "About..."); },
     "Stepper Console Team"},
    {"SerialPort",
     [](TerminalSession& c, const TempDir&) { fromMenu(c, "Config", "Select serial port"); },
     "Ports:"},
    {"MotorSetup",
     [](TerminalSession& c, const TempDir&) { fromMenu(c, "Config", "Motor control setup"); },
     "Setup"},
    {"MacroList",
     [](TerminalSession& c, const TempDir&) { fromMenu(c, "Config", "Macro programs"); },
     "Macro 10"},
    {"PositionList",
     [](TerminalSession& c, const TempDir&) { fromMenu(c, "Config", "Programmable positions"); },
     "Pos.X"},
    {"PathView",
     [](TerminalSession& c, const TempDir&) {
         fromMenu(c, "Config", "Macro programs");
         ASSERT_TRUE(c.waitForText("Macro 10"));
         c.press(Key::F7);
     },
     "Path of Macro 1"},
    {"Download",
     [](TerminalSession& c, const TempDir&) { fromMenu(c, "Config", "Send settings data"); },
     "Download data to device"},
    {"StoredPositions", [](TerminalSession& c, const TempDir&) { c.press(Key::F4); }, "Position:"},
    {"StoredMacros", [](TerminalSession& c, const TempDir&) { c.press(Key::F5); }, "Macro:"},
    {"HelpWindow", [](TerminalSession& c, const TempDir&) { c.press(Key::F1); },
     "Fixture contents"},
    {"MoveConsole", [](TerminalSession& c, const TempDir&) { c.press(Key::F3); },
     "Step multiplier:"},
    {"FileDialog",
     [](TerminalSession& c, const TempDir&) { fromMenu(c, "File", "Load settings data"); },
     "Load edited file"},
    {"FileDialogsOwnBox",
     [](TerminalSession& c, const TempDir& workDir) {
         // A folder that goes while the dialog shows it: the framework's own error box.
         const std::string folder = workDir.pathOf("gone");
         std::filesystem::create_directory(folder);
         fromMenu(c, "File", "Load settings data");
         ASSERT_TRUE(c.waitForText("[gone]"));
         c.press(Key::Tab);
         c.press(Key::Down);
         c.press(Key::Enter);
         ASSERT_TRUE(c.waitForText("/gone/"));
         std::filesystem::remove(folder);
         c.press('h', Mod::Alt);  // hidden files: the folder is read again
     },
     "Can't open directory"},
};

const WindowKind& windowNamed(const std::string& name) {
    return *std::find_if(std::begin(kWindows), std::end(kWindows),
                         [&name](const WindowKind& window) { return window.name == name; });
}

// The entries by their hot letters and the keys that end the Move/Size mode; with no menu
// open the same keys go to the window.
const MenuEntry kEntries[] = {
    {"MoveSizeDone",
     [](TerminalSession& c) {
         c.press('m');
         c.press(Key::Enter);
     }},
    {"MoveSizeCancelled",
     [](TerminalSession& c) {
         c.press('m');
         c.press(Key::Right);
         c.press(Key::Escape);
     }},
    {"Zoom", [](TerminalSession& c) { c.press('z'); }},
    {"Minimize",
     [](TerminalSession& c) {
         c.press(Key::Down);
         c.press(Key::Down);
         c.press(Key::Enter);
     }},
    {"Close", [](TerminalSession& c) { c.press('c'); }},
};

class EveryWindow : public WindowMenuTest,
                    public testing::WithParamInterface<std::tuple<WindowKind, MenuEntry>> {};

TEST_P(EveryWindow, OpensNoWindowMenuAndLeavesNoWindowForAHotKey) {
    const WindowKind& window = std::get<0>(GetParam());
    const MenuEntry& entry = std::get<1>(GetParam());
    workDir.write("torvan.hlp", kHelpFixture);
    workDir.write("torvan.cfg", kConfig);
    // Two ports for the port dialog, both the controller: F6 reaches it whichever is chosen.
    startAtTopLevel({{"TORVAN_COM2", controller->slavePath()}});
    window.open(*console, workDir);
    ASSERT_TRUE(console->waitForText(window.shown));

    console->sendBytes(CTRL_CARET);
    console->settle();
    ASSERT_TRUE(noWindowMenu()) << "Ctrl-^";
    console->press(Key::F10, Mod::Shift);
    console->settle();
    ASSERT_TRUE(noWindowMenu()) << "Shift-F10";
    console->sendBytes(CTRL_CARET);
    entry.choose(*console);
    console->settle();
    console->press('f', Mod::Alt);
    console->settle();
    expectConsoleAnswers();
}

std::string windowName(const testing::TestParamInfo<WindowKind>& info) { return info.param.name; }

// The library draws its window menu's button at the left end of a title bar; a click there
// opens the menu on the boxes that had one.
class BoxesOfTheLibrary : public WindowMenuTest, public testing::WithParamInterface<WindowKind> {};

TEST_P(BoxesOfTheLibrary, OpenNoWindowMenuOnAClickAtTheTitleBarsLeftEnd) {
    startAtTopLevel();
    GetParam().open(*console, workDir);
    ASSERT_TRUE(console->waitForText(GetParam().shown));
    const auto frame = screen().find("┌");  // the topmost window's
    ASSERT_TRUE(frame) << screen().dump();
    ASSERT_TRUE(console->click({frame->row - 1, frame->col + 1}));
    console->settle();
    EXPECT_TRUE(noWindowMenu());
    console->press('f', Mod::Alt);
    expectConsoleAnswers();
}

INSTANTIATE_TEST_SUITE_P(WindowMenu, BoxesOfTheLibrary,
                         testing::Values(windowNamed("MessageBox"), windowNamed("FileDialog"),
                                         windowNamed("FileDialogsOwnBox")),
                         windowName);

// A message box over a dialog that runs is the only window that takes keys and clicks: the
// library's Alt-1..9 dialog switch and a press on the dialog below raise neither over it.
// Were the dialog raised, its Enter would end the box's loop from below, and the box would be
// deleted while not the active window, the library going on to a focus already gone.
struct WayBelow {
    const char* name;
    std::function<void(TerminalSession&)> reach;
};

void PrintTo(const WayBelow& way, std::ostream* out) { *out << way.name; }

const WayBelow kWaysBelow[] = {
    // Alt-1 is the first of the library's dialogs: the one below the box.
    {"AltOne", [](TerminalSession& c) { c.press('1', Mod::Alt); }},
    {"ClickOnTheDialog",
     [](TerminalSession& c) {
         // The dialog is the larger: the row above the box's title bar is its own.
         const auto title = c.screen().find("Error");
         ASSERT_TRUE(title) << c.screen().dump();
         ASSERT_TRUE(c.click({title->row - 1, title->col + 2}));
     }},
};

class BoxOverADialog : public WindowMenuTest,
                       public testing::WithParamInterface<std::tuple<WindowKind, WayBelow>> {};

TEST_P(BoxOverADialog, KeepsTheKeysAndClicksUntilItCloses) {
    const WindowKind& window = std::get<0>(GetParam());
    const char* const box = "Can't open torvan.hlp !";  // no help file in the folder
    startAtTopLevel();
    window.open(*console, workDir);
    ASSERT_TRUE(console->waitForText(window.shown));
    console->press(Key::F1);
    ASSERT_TRUE(console->waitForText(box));
    const std::size_t sent = received().size();

    std::get<1>(GetParam()).reach(*console);
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForTextGone(box)) << console->report();
    EXPECT_TRUE(screen().contains(window.shown)) << "the dialog took the Enter\n"
                                                 << screen().dump();
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone(window.shown)) << console->report();
    EXPECT_EQ(received().size(), sent) << "the dialog below the box sent to the controller";
    expectConsoleAnswers();
}

std::string boxCaseName(const testing::TestParamInfo<BoxOverADialog::ParamType>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(
    WindowMenu, BoxOverADialog,
    testing::Combine(testing::Values(windowNamed("StoredPositions"), windowNamed("StoredMacros"),
                                     windowNamed("MotorSetup"), windowNamed("MacroList")),
                     testing::ValuesIn(kWaysBelow)),
    boxCaseName);

std::string caseName(const testing::TestParamInfo<EveryWindow::ParamType>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(WindowMenu, EveryWindow,
                         testing::Combine(testing::ValuesIn(kWindows), testing::ValuesIn(kEntries)),
                         caseName);

}  // namespace
}  // namespace e2e
