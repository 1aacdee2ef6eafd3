// The File menu's project commands on the real console: the file dialogs, the files they
// write and read, and torvan.cfg.
#include <filesystem>
#include <string>

#include "harness/console_test.h"

namespace e2e {
namespace {

std::string repeated(const std::string& line, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line;
    return text;
}

// What Save writes for the table the console starts with, in Same time.
const std::string kStartUpProject =
    "QuendarisTorvan_1\r\n" + repeated("     0      0  0 0\r\n", 510) + repeated("1\r\n", 10);
const std::string kDifferentTimeProject =
    "QuendarisTorvan_2\r\n" + repeated("0 1 0 1 0 0\r\n", 510) + repeated("1\r\n", 10);

class ProjectFiles : public ConsoleTest {
protected:
    // Greeted with the File menu, and the menu closed again.
    void startAtTopLevel() {
        ASSERT_TRUE(startConsole().waitUntil("the first screen", firstScreenDrawn));
        console->press(Key::Escape);
        ASSERT_TRUE(console->waitForTextGone("Save settings data to file"));
    }

    void chooseFileItem(const std::string& item) {
        ASSERT_TRUE(console->clickText("File"));
        ASSERT_TRUE(console->waitForText(item));
        ASSERT_TRUE(console->clickText(item));
    }

    // The file dialog keeps the framework's name line, where typing appends: clear it first.
    void enterName(const std::string& name) {
        console->press(Key::End);
        for (int i = 0; i < 40; ++i) console->press(Key::Backspace);
        console->type(name);
        ASSERT_TRUE(console->waitForText("Name:  " + name));
        console->press(Key::Enter);
    }

    void dismissError(const std::string& message) {
        ASSERT_TRUE(console->waitForText(message));
        EXPECT_TRUE(screen().contains("Error")) << screen().dump();
        console->press(Key::Enter);
        ASSERT_TRUE(console->waitForTextGone(message));
    }

    // The dialogs show the directory as the system resolves it.
    std::string inWorkDir(const std::string& name) const {
        return (std::filesystem::canonical(workDir.path()) / name).string();
    }

    const Screen& screen() const { return console->screen(); }
};

TEST_F(ProjectFiles, SaveUnderANewNameIsWhatLoadLastThenReads) {
    startAtTopLevel();
    chooseFileItem("Load data from last edited file");
    dismissError("Load error !");  // new1.dat, which is not there yet

    chooseFileItem("Save settings data to file");
    ASSERT_TRUE(console->waitForText("Save edited file"));
    EXPECT_TRUE(screen().contains("Name:  new1.dat")) << "the current file is proposed\n"
                                                      << screen().dump();
    enterName("mine.dat");
    ASSERT_TRUE(console->waitForTextGone("Save edited file"));
    EXPECT_EQ(workDir.read("mine.dat"), kStartUpProject);
    EXPECT_EQ(workDir.read("torvan.cfg"),
              "Serialport:COM1\r\n" + inWorkDir("mine.dat") + "\r\nnew2.dat");

    chooseFileItem("Load data from last edited file");
    console->settle();
    EXPECT_FALSE(screen().contains("Error")) << screen().dump();

    // Only mine.dat can give this answer now.
    workDir.write("mine.dat", kDifferentTimeProject);
    chooseFileItem("Load data from last edited file");
    dismissError("Incorrect file !");

    chooseFileItem("Save settings data to file");
    ASSERT_TRUE(console->waitForText("Save edited file"));
    EXPECT_TRUE(screen().contains("Name:  mine.dat")) << screen().dump();
    EXPECT_TRUE(screen().contains(inWorkDir(""))) << "in the folder it was saved to\n"
                                                  << screen().dump();
}

TEST_F(ProjectFiles, LoadCancelledStillRewritesTheConfiguration) {
    // Names and port in a layout of their own: the rewrite puts them in the program's.
    workDir.write("torvan.cfg", "Serialport:COM1   a.dat\tb.dat\n");
    startAtTopLevel();
    chooseFileItem("Load settings data from file");
    ASSERT_TRUE(console->waitForText("Load edited file"));
    EXPECT_TRUE(screen().contains("Name:  *.dat")) << screen().dump();
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Load edited file"));
    console->settle();
    EXPECT_EQ(workDir.read("torvan.cfg"), "Serialport:COM1\r\na.dat\r\nb.dat");
}

TEST_F(ProjectFiles, LoadingAFileOfTheOtherFormatShowsIncorrectFile) {
    workDir.write("other.dat", kDifferentTimeProject);
    workDir.write("notes.txt", "not listed");
    startAtTopLevel();
    chooseFileItem("Load settings data from file");
    ASSERT_TRUE(console->waitForText("other.dat"));
    EXPECT_FALSE(screen().contains("notes.txt")) << "only *.dat files are listed\n"
                                                 << screen().dump();
    enterName("other.dat");
    dismissError("Incorrect file !");
    EXPECT_FALSE(screen().contains("Load edited file")) << screen().dump();
    EXPECT_EQ(workDir.read("torvan.cfg"), "Serialport:COM1\r\nnew1.dat\r\nnew2.dat")
        << "a refused file is not remembered";
}

TEST_F(ProjectFiles, LoadTakesAFileTypedWithAPathAndRemembersIt) {
    std::filesystem::create_directory(workDir.pathOf("sub"));
    workDir.write("sub/kept.dat", kStartUpProject);
    startAtTopLevel();
    chooseFileItem("Load settings data from file");
    ASSERT_TRUE(console->waitForText("Load edited file"));
    enterName("sub/kept.dat");
    ASSERT_TRUE(console->waitForTextGone("Load edited file"));
    console->settle();
    EXPECT_FALSE(screen().contains("Error")) << screen().dump();
    EXPECT_EQ(workDir.read("torvan.cfg"),
              "Serialport:COM1\r\n" + inWorkDir("sub/kept.dat") + "\r\nnew2.dat");
}

}  // namespace
}  // namespace e2e
