// Files the console meets that are not what their names promise: pipes in place of its own
// files, and project files with fields that are no numbers. None may hold the console up or
// load something that would not save back the same.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "harness/console_test.h"

namespace e2e {
namespace {

std::string projectWithFirstLine(const std::string& line) {
    std::string text = "QuendarisTorvan_1\r\n" + line + "\r\n";
    for (int i = 1; i < 510; ++i) text += "0 0 0 0\r\n";
    for (int i = 0; i < 10; ++i) text += "1\r\n";
    return text;
}

class FilesAtTheEdges : public ConsoleTest {
protected:
    bool isPipe(const std::string& name) const {
        struct stat status {};
        return lstat(workDir.pathOf(name).c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
    }
    void makePipe(const std::string& name) const {
        ASSERT_EQ(mkfifo(workDir.pathOf(name).c_str(), 0600), 0);
    }

    // Greeted with the File menu: the last edited file is one item away.
    void loadLastEdited() {
        ASSERT_TRUE(startConsole().waitUntil("the first screen", firstScreenDrawn));
        ASSERT_TRUE(console->waitForText("Load data from last edited file"));
        ASSERT_TRUE(console->clickText("Load data from last edited file"));
    }

    void quits() {
        console->press(Key::F10);
        EXPECT_TRUE(console->exitsWith(0));
    }
};

TEST_F(FilesAtTheEdges, PipesInPlaceOfTheSettingsAndTheConfigurationDoNotHoldTheStartUp) {
    makePipe("torvan.stp");
    makePipe("torvan.cfg");
    ASSERT_TRUE(startConsole().waitUntil("the first screen", firstScreenDrawn));
    quits();
    EXPECT_TRUE(isPipe("torvan.stp")) << "what is no file is not replaced";
    EXPECT_TRUE(isPipe("torvan.cfg"));
}

TEST_F(FilesAtTheEdges, LoadingAPipeSaysWhatItIsAndTheConsoleGoesOn) {
    workDir.write("torvan.cfg", "Serialport:COM1 pipe.dat new2.dat");
    makePipe("pipe.dat");
    loadLastEdited();
    ASSERT_TRUE(console->waitForText("Load error !"));
    EXPECT_TRUE(console->screen().contains("it is a named pipe, not a file"))
        << console->screen().dump();
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForTextGone("Load error !"));
    quits();
}

TEST_F(FilesAtTheEdges, AFieldThatIsNoNumberOfItsKindIsNamedAndNothingLoads) {
    // An output level of -1 would be saved as 65535 and read back as 655.
    workDir.write("torvan.cfg", "Serialport:COM1 bad.dat new2.dat");
    workDir.write("bad.dat", projectWithFirstLine("5 6 0 -1"));
    loadLastEdited();
    ASSERT_TRUE(console->waitForText("Incorrect file !"));
    EXPECT_TRUE(console->screen().contains("line 2: the output level \"-1\" is negative"))
        << console->screen().dump();
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForTextGone("Incorrect file !"));
    quits();  // nothing was loaded, so nothing is offered for saving
}

// A name in torvan.cfg that carries a title, a clear-screen and a clipboard sequence: the
// message and the editors' titles show it, none of its controls reaches the terminal.
TEST_F(FilesAtTheEdges, ControlsInTheRememberedNamesAreShownAndNeverSent) {
    const std::string name = "\x1b]0;PWN\x07\x1b[2J\x1b]52;c;eA==\x07.dat";
    const std::string shown = "␛]0;PWN␇␛[2J␛]52;c;eA==␇.dat";
    workDir.write("torvan.cfg", "Serialport:COM1 " + name + " new2.dat");
    loadLastEdited();
    ASSERT_TRUE(console->waitForText("Load error !"));
    EXPECT_TRUE(console->screen().contains(shown + ": there is no such file"))
        << console->screen().dump();
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForTextGone("Load error !"));
    ASSERT_TRUE(console->clickText("Config"));
    ASSERT_TRUE(console->waitForText("Programmable positions settings"));
    ASSERT_TRUE(console->clickText("Programmable positions settings"));
    ASSERT_TRUE(console->waitForText("Pos.X"));
    EXPECT_TRUE(console->screen().contains(shown)) << "the title\n" << console->screen().dump();
    for (const std::string& raw : {name, std::string("\x1b]0;PWN"), std::string("\x1b]52;c;eA==")})
        EXPECT_EQ(console->output().find(raw), std::string::npos);
}

// The save dialog proposes the remembered name in the folder it names, both shown, and
// saves under that name.
TEST_F(FilesAtTheEdges, TheSaveDialogShowsTheControlsOfTheProposedNameAndFolder) {
    const std::string folder = "in\x1b]0;DIR\x07";
    const std::string name = "\x1b]0;PWN\x07.dat";
    std::filesystem::create_directory(workDir.pathOf(folder));
    workDir.write("torvan.cfg", "Serialport:COM1 " + workDir.pathOf(folder + "/" + name) + " x");
    loadLastEdited();
    ASSERT_TRUE(console->waitForText("Load error !"));
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForTextGone("Load error !"));
    ASSERT_TRUE(console->clickText("File"));
    ASSERT_TRUE(console->waitForText("Save settings data to file"));
    ASSERT_TRUE(console->clickText("Save settings data to file"));
    ASSERT_TRUE(console->waitForText("Save edited file"));
    EXPECT_TRUE(console->screen().contains("Name:  \u241b]0;PWN\u2407.dat"))
        << console->screen().dump();
    EXPECT_TRUE(console->screen().contains("in\u241b]0;DIR\u2407")) << console->screen().dump();
    for (const char* raw : {"\x1b]0;PWN", "\x1b]0;DIR"})
        EXPECT_EQ(console->output().find(raw), std::string::npos) << raw + 1;
    console->press(Key::Enter);  // the name shown stands for the name itself
    EXPECT_TRUE(console->waitUntil("the save under the remembered name", [&](const Screen&) {
        return workDir.exists(folder + "/" + name);
    }));
}

TEST_F(FilesAtTheEdges, TheConfigurationIsWrittenThroughItsLinkAndALeftTemporaryFileGoes) {
    std::filesystem::create_directory(workDir.pathOf("shared"));
    workDir.write("shared/torvan.cfg", "Serialport:COM1 a.dat b.dat");
    ASSERT_EQ(symlink("shared/torvan.cfg", workDir.pathOf("torvan.cfg").c_str()), 0);
    workDir.write("shared/.torvan.cfg.torvan-Ab12Cd", "Serialport:CO");  // from a killed console
    ASSERT_TRUE(startConsole().waitUntil("the first screen", firstScreenDrawn));
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Load data from last edited file"));
    ASSERT_TRUE(console->clickText("Config"));
    ASSERT_TRUE(console->waitForText("Select serial port"));
    ASSERT_TRUE(console->clickText("Select serial port"));  // one port: rewritten at once
    ASSERT_TRUE(console->waitUntil("the rewrite", [this](const Screen&) {
        return workDir.read("shared/torvan.cfg") == "Serialport:COM1\r\na.dat\r\nb.dat";
    }));
    EXPECT_TRUE(std::filesystem::is_symlink(workDir.pathOf("torvan.cfg")));
    EXPECT_FALSE(workDir.exists("shared/.torvan.cfg.torvan-Ab12Cd"));
    quits();
}

}  // namespace
}  // namespace e2e
