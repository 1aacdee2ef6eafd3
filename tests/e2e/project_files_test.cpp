// The File menu's project commands on the real console: the file dialogs, the files they
// write and read, and torvan.cfg.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "harness/console_test.h"
#include "harness/file_wait.h"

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
// The same counts of lines as above, 510 entries and 10 macros, so it is a whole file of the other
// mode: the header ends in 2 and an entry has six numbers in place of four.
const std::string kDifferentTimeProject =
    "QuendarisTorvan_2\r\n" + repeated("0 1 0 1 0 0\r\n", 510) + repeated("1\r\n", 10);

class ProjectFiles : public ConsoleTest {
protected:
    // Greeted with the File menu, and the menu closed again.
    void startAtTopLevel() {
        ASSERT_TRUE(startConsole().waitUntil("the first screen", firstScreenDrawn));
        // The text waited for is an item of the File menu, so its going shows that the menu is
        // closed.
        console->press(Key::Escape);
        ASSERT_TRUE(console->waitForTextGone("Save settings data to file"));
    }

    void chooseFileItem(const std::string& item) {
        ASSERT_TRUE(console->clickText("File"));
        ASSERT_TRUE(console->waitForText(item));
        ASSERT_TRUE(console->clickText(item));
    }

    // Typing replaces the proposed name, as in the console's own input lines.
    void enterName(const std::string& name) {
        console->type(name);
        // The name has to follow the label directly. Had the typing been added to the proposal,
        // the line would read "Name:  new1.datjob1" and the wait would fail before Enter could act
        // on it.
        ASSERT_TRUE(console->waitForText("Name:  " + name));
        console->press(Key::Enter);
    }

    void dismissError(const std::string& message) {
        ASSERT_TRUE(console->waitForText(message));
        // EXPECT and not ASSERT, so the message is closed even when the word is missing and the
        // test can go on.
        EXPECT_TRUE(screen().contains("Error")) << screen().dump();
        console->press(Key::Enter);
        ASSERT_TRUE(console->waitForTextGone(message));
    }

    // The dialogs show the directory as the system resolves it.
    std::string inWorkDir(const std::string& name) const {
        // canonical resolves links on the way to the folder, which has to exist. An empty name
        // gives the folder with a slash at its end.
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
    EXPECT_TRUE(fileHolds(*console, workDir, "mine.dat", kStartUpProject));
    // torvan.cfg holds the port, then the current project, then a second name that this save
    // leaves alone. The saved project is kept with its full path although a bare name was typed.
    EXPECT_TRUE(fileHolds(*console, workDir, "torvan.cfg",
                          "Serialport:COM1\r\n" + inWorkDir("mine.dat") + "\r\nnew2.dat"));

    chooseFileItem("Load data from last edited file");
    // A successful load shows nothing to wait for; settling first keeps the check from passing
    // merely because an error has not been drawn yet.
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
    // The two names stay the same, so what shows the rewrite is the layout: the blanks and the tab
    // before them turn into CRLF, and the newline at the end goes.
    console->settle();
    EXPECT_TRUE(fileHolds(*console, workDir, "torvan.cfg", "Serialport:COM1\r\na.dat\r\nb.dat"));
}

TEST_F(ProjectFiles, LoadingAFileOfTheOtherFormatShowsIncorrectFile) {
    workDir.write("other.dat", kDifferentTimeProject);
    workDir.write("notes.txt", "not listed");
    startAtTopLevel();
    chooseFileItem("Load settings data from file");
    // Once other.dat is listed the list has been drawn, so the missing notes.txt below is a real
    // absence.
    ASSERT_TRUE(console->waitForText("other.dat"));
    EXPECT_FALSE(screen().contains("notes.txt")) << "only *.dat files are listed\n"
                                                 << screen().dump();
    enterName("other.dat");
    dismissError("Incorrect file !");
    EXPECT_FALSE(screen().contains("Load edited file")) << screen().dump();
    EXPECT_TRUE(
        fileHolds(*console, workDir, "torvan.cfg", "Serialport:COM1\r\nnew1.dat\r\nnew2.dat"))
        << "a refused file is not remembered";
}

TEST_F(ProjectFiles, LoadTakesAFileTypedWithAPathAndRemembersIt) {
    std::filesystem::create_directory(workDir.pathOf("sub"));
    workDir.write("sub/kept.dat", kStartUpProject);
    startAtTopLevel();
    chooseFileItem("Load settings data from file");
    ASSERT_TRUE(console->waitForText("Load edited file"));
    // The typed path is relative to the work folder; the configuration checked below gets the full
    // one.
    enterName("sub/kept.dat");
    ASSERT_TRUE(console->waitForTextGone("Load edited file"));
    console->settle();
    EXPECT_FALSE(screen().contains("Error")) << screen().dump();
    EXPECT_TRUE(fileHolds(*console, workDir, "torvan.cfg",
                          "Serialport:COM1\r\n" + inWorkDir("sub/kept.dat") + "\r\nnew2.dat"));
}

TEST_F(ProjectFiles, TypingReplacesTheProposedNameInBothDialogs) {
    startAtTopLevel();
    chooseFileItem("Save settings data to file");
    ASSERT_TRUE(console->waitForText("Name:  new1.dat"));
    // The name has no ending and none is added: the file is job1, not job1.dat.
    enterName("job1");
    ASSERT_TRUE(console->waitForTextGone("Save edited file"));
    EXPECT_TRUE(fileHolds(*console, workDir, "job1", kStartUpProject));
    EXPECT_FALSE(workDir.exists("new1.datjob1"));

    chooseFileItem("Load settings data from file");
    ASSERT_TRUE(console->waitForText("Name:  *.dat"));
    enterName("job1");
    ASSERT_TRUE(console->waitForTextGone("Load edited file"));
    console->settle();
    EXPECT_FALSE(screen().contains("Error")) << screen().dump();
    EXPECT_TRUE(fileHolds(*console, workDir, "torvan.cfg",
                          "Serialport:COM1\r\n" + inWorkDir("job1") + "\r\nnew2.dat"));
}

TEST_F(ProjectFiles, SavingOverAnotherFileAsksFirstAndNamesItsMode) {
    workDir.write("other.dat", kDifferentTimeProject);
    // One file of the other mode and one that begins as a Same time file: the question names the
    // mode for the first and merely says that the second exists.
    workDir.write("kept.dat", "QuendarisTorvan_1\r\n");
    startAtTopLevel();

    chooseFileItem("Save settings data to file");
    ASSERT_TRUE(console->waitForText("Save edited file"));
    enterName("other.dat");
    ASSERT_TRUE(console->waitForText("other.dat is a Different time project."));
    EXPECT_TRUE(screen().contains("Replace it?")) << screen().dump();
    console->press(Key::Enter);  // the focus starts on No
    ASSERT_TRUE(console->waitForTextGone("Replace it?"));
    ASSERT_TRUE(console->waitForText("Name:  other.dat")) << "back to choosing a name";
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Save edited file"));
    EXPECT_TRUE(fileHolds(*console, workDir, "other.dat", kDifferentTimeProject));

    chooseFileItem("Save settings data to file");
    ASSERT_TRUE(console->waitForText("Save edited file"));
    enterName("kept.dat");
    ASSERT_TRUE(console->waitForText("kept.dat already exists."));
    console->press('y', Mod::Alt);
    ASSERT_TRUE(console->waitForTextGone("Save edited file"));
    EXPECT_TRUE(fileHolds(*console, workDir, "kept.dat", kStartUpProject));

    // The current project is what a save is for: no question.
    chooseFileItem("Save settings data to file");
    ASSERT_TRUE(console->waitForText("Name:  kept.dat"));
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForTextGone("Save edited file"));
    console->settle();
    EXPECT_FALSE(screen().contains("Replace it?")) << screen().dump();
}

// What reaches the operator when "Load data from last edited file" meets new1.dat so.
struct LoadFailure {
    const char* name;
    const char* content;  // nullptr: no file; "/": a folder
    const char* message;
    const char* reason;
};

void PrintTo(const LoadFailure& failure, std::ostream* out) { *out << failure.name; }

class LoadFailures : public ProjectFiles, public testing::WithParamInterface<LoadFailure> {};

TEST_P(LoadFailures, NameTheFileAndWhy) {
    const LoadFailure& failure = GetParam();
    // The null check comes first because a std::string cannot be built from a null pointer.
    if (failure.content && std::string(failure.content) == "/")
        std::filesystem::create_directory(workDir.pathOf("new1.dat"));
    else if (failure.content)
        workDir.write("new1.dat", failure.content);
    startAtTopLevel();
    chooseFileItem("Load data from last edited file");
    // The reason is waited for, so the lookup below finds it; the message is looked up on the same
    // screen and checked before its row is used.
    ASSERT_TRUE(console->waitForText(failure.reason));
    const auto reason = screen().find(failure.reason);
    const auto message = screen().find(failure.message);
    ASSERT_TRUE(message) << screen().dump();
    EXPECT_EQ(message->row + 1, reason->row) << "the reason is the second line\n"
                                             << screen().dump();
    dismissError(failure.message);
}

// The header takes 19 characters and an entry 20, so 2000 characters hold 99 whole entries of the
// 510 and the first character of the next. It is built from kStartUpProject and has to stay after
// it, as initialization runs in file order.
const std::string kCutShort = kStartUpProject.substr(0, 2000);

// The table keeps plain pointers into the strings above; these are constants that live as long as
// the program, so the pointers stay good while the tests run.
INSTANTIATE_TEST_SUITE_P(
    ProjectFiles, LoadFailures,
    testing::Values(
        LoadFailure{"Missing", nullptr, "Load error !", "new1.dat: there is no such file"},
        LoadFailure{"AFolder", "/", "Load error !", "new1.dat: it is a folder"},
        LoadFailure{"OtherMode", kDifferentTimeProject.c_str(), "Incorrect file !",
                    "new1.dat: it is a Different time project file, not Same time"},
        LoadFailure{"CutShort", kCutShort.c_str(), "Incorrect file !", "new1.dat: it is cut short"},
        LoadFailure{"NotAProject", "hello\n", "Incorrect file !",
                    "new1.dat: it is not a Same time project file"}),
    [](const testing::TestParamInfo<LoadFailure>& test) { return test.param.name; });

TEST_F(ProjectFiles, ASaveIntoAMissingFolderSaysSoAndLeavesNothing) {
    startAtTopLevel();
    chooseFileItem("Save settings data to file");
    ASSERT_TRUE(console->waitForText("Save edited file"));
    enterName("gone/job1.dat");
    dismissError("the folder does not exist");
    // The folder is not made on the way, so no part of the refused save is left.
    EXPECT_FALSE(std::filesystem::exists(workDir.pathOf("gone")));
}

TEST_F(ProjectFiles, AFileThatCannotBeReadIsNamedAsPermissionDenied) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    workDir.write("new1.dat", kStartUpProject);
    // With no options given, this replaces the whole mode: not even the owner may read the file.
    std::filesystem::permissions(workDir.pathOf("new1.dat"), std::filesystem::perms::none);
    startAtTopLevel();
    chooseFileItem("Load data from last edited file");
    dismissError("new1.dat: permission denied");
}

// The operator's write protection outlasts a confirmed replace, also for root.
TEST_F(ProjectFiles, AReadOnlyFileIsNotReplaced) {
    workDir.write("locked.dat", kDifferentTimeProject);
    // Root may write to a file of mode 0444, so under root the refusal cannot come from the
    // system's permission check; the console has to go by the mode itself.
    ASSERT_EQ(chmod(workDir.pathOf("locked.dat").c_str(), 0444), 0);
    startAtTopLevel();
    chooseFileItem("Save settings data to file");
    ASSERT_TRUE(console->waitForText("Save edited file"));
    enterName("locked.dat");
    ASSERT_TRUE(console->waitForText("Replace it?"));
    console->press('y', Mod::Alt);
    ASSERT_TRUE(console->waitForText("Save error !"));
    EXPECT_TRUE(screen().contains("locked.dat: the file is read-only")) << screen().dump();
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForTextGone("Save error !"));
    EXPECT_EQ(workDir.read("locked.dat"), kDifferentTimeProject);
    struct stat status {};
    ASSERT_EQ(stat(workDir.pathOf("locked.dat").c_str(), &status), 0);
    // The mask drops the file type bits. Content and mode together show that the file was neither
    // written nor exchanged for a new one with another mode.
    EXPECT_EQ(status.st_mode & 0777, 0444u);
}

// Numeric ids need no accounts behind them, so these users do not have to exist. The two differ,
// so the owner of the planted links is not the owner of the folder either.
constexpr uid_t FOLDER_OWNER = 4711;
constexpr uid_t STRANGER = 4712;
const std::string kSecret = "root's own, 0600";

struct SharedFolder {
    const char* name;
    mode_t mode;
};

void PrintTo(const SharedFolder& folder, std::ostream* out) { *out << folder.name; }

class PlantedLinks : public ProjectFiles, public testing::WithParamInterface<SharedFolder> {
protected:
    void link(const std::string& name, const std::string& target, uid_t owner) const {
        ASSERT_EQ(symlink(target.c_str(), workDir.pathOf(name).c_str()), 0);
        // lchown changes the link itself, where chown would follow it to its target, which for
        // mine.dat does not exist yet. A group of -1 leaves the group as it is.
        ASSERT_EQ(lchown(workDir.pathOf(name).c_str(), owner, gid_t(-1)), 0);
    }
};

// The console works in another user's folder that everyone may write, where a stranger has
// planted torvan.cfg and job.dat as links to a private file; mine.dat is the operator's.
TEST_P(PlantedLinks, AreNotFollowedWhileTheOperatorsOwnIs) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
    std::filesystem::create_directory(workDir.pathOf("private"));
    workDir.write("private/secret", kSecret);
    ASSERT_EQ(chmod(workDir.pathOf("private/secret").c_str(), 0600), 0);
    link("torvan.cfg", workDir.pathOf("private/secret"), STRANGER);
    link("job.dat", workDir.pathOf("private/secret"), STRANGER);
    // The target does not exist, so the save through this link has to create it, and no question
    // about replacing is expected.
    link("mine.dat", workDir.pathOf("private/own.dat"), geteuid());
    ASSERT_EQ(chown(workDir.path().c_str(), FOLDER_OWNER, gid_t(-1)), 0);
    ASSERT_EQ(chmod(workDir.path().c_str(), GetParam().mode), 0);

    startAtTopLevel();
    chooseFileItem("Save settings data to file");
    ASSERT_TRUE(console->waitForText("Save edited file"));
    enterName("job.dat");
    // The link leads to an existing file, so the console asks as it does for other existing names;
    // the refusal comes after the answer.
    ASSERT_TRUE(console->waitForText("Replace it?"));
    console->press('y', Mod::Alt);
    ASSERT_TRUE(console->waitForText("Save error !"));
    EXPECT_TRUE(screen().contains("job.dat:")) << screen().dump();
    EXPECT_TRUE(screen().contains("followed")) << screen().dump();
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForTextGone("Save error !"));

    chooseFileItem("Save settings data to file");
    ASSERT_TRUE(console->waitForText("Save edited file"));
    enterName("mine.dat");
    EXPECT_TRUE(fileHolds(*console, workDir, "private/own.dat", kStartUpProject));
    // The content went through the link to its target, and the link was not exchanged for a plain
    // file.
    EXPECT_TRUE(std::filesystem::is_symlink(workDir.pathOf("mine.dat")));

    ASSERT_TRUE(console->clickText("Config"));
    ASSERT_TRUE(console->waitForText("Select serial port"));
    ASSERT_TRUE(console->clickText("Select serial port"));  // one port: rewritten at once
    // The rewrite of torvan.cfg meets a link it may not follow; no message is waited for, just a
    // quiet screen before the target is read.
    console->settle();
    EXPECT_EQ(workDir.read("private/secret"), kSecret);
    // is_symlink looks at the name itself, so this fails if a link was replaced with a plain file,
    // while the check of the secret fails if the save wrote through one.
    EXPECT_TRUE(std::filesystem::is_symlink(workDir.pathOf("torvan.cfg")));
    EXPECT_TRUE(std::filesystem::is_symlink(workDir.pathOf("job.dat")));
}

// Linux's own link protection can act in sticky folders that everyone may write, but not in the
// plain 0777 one. Both are tried, since in the plain one it is left to the console to decline the
// link.
INSTANTIATE_TEST_SUITE_P(ProjectFiles, PlantedLinks,
                         testing::Values(SharedFolder{"WorldWritable", 0777},
                                         SharedFolder{"Sticky", 01777}),
                         [](const testing::TestParamInfo<SharedFolder>& test) {
                             return test.param.name;
                         });

}  // namespace
}  // namespace e2e
