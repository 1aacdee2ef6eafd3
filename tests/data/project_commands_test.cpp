// What each outcome of the File menu's project commands leaves in project.projectPath,
// project.lastEditedFile, project.fileEdited and the table.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "data/project_commands.h"
#include "data/project_text.h"
#include "tests/data/project_fixture.h"

namespace fs = std::filesystem;

namespace {

// Each report as far as the expected text goes: a load or save names the file and the reason
// below its message, which the loader's and the writer's own tests check.
std::vector<std::string> cutTo(const std::vector<std::string>& reports, std::size_t length) {
    // The number of reports stays as it was, so a second report still fails the comparison. With
    // length 0 each report becomes an empty string: a row that expects no message then compares
    // {""} with an empty list and fails as it should.
    std::vector<std::string> cut;
    for (const std::string& lines : reports) cut.push_back(lines.substr(0, length));
    return cut;
}

enum class Command { Load, Save };

struct Outcome {
    const char* name;
    Command command;
    std::string chosen;       // typed in the dialog, which shows the current directory
    const char* fileContent;  // what the chosen file holds beforehand; null: no such file
    bool pathTaken;           // project.projectPath names the chosen file
    bool remembered;          // project.lastEditedFile of the mode too
    bool tableReplaced;
    // The test sets the mark to 1 before the command, so 0 means the command cleared it and 1 that
    // it left it alone.
    int16_t fileEditedAfter;
    std::string message;
};

// GoogleTest finds this overload by the argument's type and prints the row's name instead of the
// bytes of the struct.
void PrintTo(const Outcome& c, std::ostream* out) { *out << c.name; }

// Entry 0 gets X 300, which the test tells from the 5 it stores beforehand to see whether the
// table was replaced.
const std::string loadable = projectText(SameTime, {{0, "300 100 0 0"}});
const std::string otherFormat = projectText(DifferentTime, {{0, "300 1 100 1 0 0"}});
// 94 characters, so the name alone breaks the limit of 79 and neither the full path nor the path
// from the current directory can hold it.
const std::string longName = std::string(90, 'n') + ".dat";

class CommandOutcome : public ProjectFixture, public ::testing::WithParamInterface<Outcome> {};

// Each row starts from the same state: X 5 and Y 6 in entry 0, the edit mark set, and both path
// fields at "new1.dat" from the fixture. Every command runs in Same time, so the name remembered
// for Different time must stay "new2.dat" in all rows.
TEST_P(CommandOutcome, LeavesTheStateOfItsRow) {
    const Outcome& c = GetParam();
    if (c.fileContent) writeFile(c.chosen, c.fileContent);
    storeStepDistances(project.stepTable, 0, 5, 6);
    project.fileEdited = 1;
    // Must come after the distances are stored and before the command; otherwise the comparison
    // below would find the test's own change.
    keepTable();
    const std::string here = fs::current_path().string();
    // The expected path is the full one. That holds while the temporary directory's path is short
    // and has no blanks, since a full path that breaks either rule is replaced by the one from the
    // current directory.
    const std::string chosenPath = here + "/" + c.chosen;

    if (c.command == Command::Load)
        loadChosenProject(project, here, c.chosen, SameTime, report);
    else
        saveChosenProject(project, here, c.chosen, SameTime, report);

    EXPECT_STREQ(project.projectPath, c.pathTaken ? chosenPath.c_str() : "new1.dat");
    EXPECT_STREQ(project.lastEditedFile[SameTime], c.remembered ? chosenPath.c_str() : "new1.dat");
    EXPECT_STREQ(project.lastEditedFile[DifferentTime], "new2.dat");
    if (c.tableReplaced)
        EXPECT_EQ(project.stepTable.entry[0].posX, 300);
    else
        EXPECT_TRUE(tableAsKept());
    EXPECT_EQ(project.fileEdited, c.fileEditedAfter);
    EXPECT_EQ(cutTo(reported, c.message.size()),
              c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
}

// The rows fall into three groups. On success the path is taken and remembered and the edit mark
// cleared. When the file itself fails, the path is taken but not remembered and the mark stays.
// When the name is refused, neither path field changes. Only a successful load replaces the table;
// a save leaves it byte for byte as it was.
INSTANTIATE_TEST_SUITE_P(
    Rows, CommandOutcome,
    ::testing::Values(
        Outcome{"LoadSucceeded", Command::Load, "good.dat", loadable.c_str(), true, true, true, 0,
                ""},
        Outcome{"LoadCannotOpen", Command::Load, "absent.dat", nullptr, true, false, false, 1,
                "Load error !"},
        Outcome{"LoadOtherFormat", Command::Load, "other.dat", otherFormat.c_str(), true, false,
                false, 1, "Incorrect file !"},
        Outcome{"LoadNameTooLong", Command::Load, longName, nullptr, false, false, false, 1,
                "Load error !\nThe name is longer than 79 characters."},
        Outcome{"LoadNameWithBlank", Command::Load, "my file.dat", loadable.c_str(), false, false,
                false, 1, "Load error !\nBlanks are not allowed in file names."},
        Outcome{"SaveSucceeded", Command::Save, "new.dat", nullptr, true, true, false, 0, ""},
        Outcome{"SaveReplacesAnOtherFile", Command::Save, "other.dat", otherFormat.c_str(), true,
                true, false, 0, ""},
        Outcome{"SaveCannotCreate", Command::Save, "missing/new.dat", nullptr, true, false, false,
                1, "Save error !"},
        Outcome{"SaveNameTooLong", Command::Save, longName, nullptr, false, false, false, 1,
                "Save error !\nThe name is longer than 79 characters."},
        Outcome{"SaveNameWithBlank", Command::Save, "my file.dat", nullptr, false, false, false, 1,
                "Save error !\nBlanks are not allowed in file names."}),
    [](const ::testing::TestParamInfo<Outcome>& test) { return test.param.name; });

class ProjectCommands : public ProjectFixture {};

TEST_F(ProjectCommands, SavedFileHoldsTheTableAndNothingElseIsWritten) {
    storeStepDistances(project.stepTable, 0, 5, 6);
    saveChosenProject(project, fs::current_path().string(), "new.dat", DifferentTime, report);
    EXPECT_EQ(readFile("new.dat"), formatProjectText(project.stepTable, DifferentTime));
    // The listing covers the whole temporary directory, so a leftover temporary file or a
    // configuration file written along with the save would fail here.
    EXPECT_EQ(entries(), std::vector<std::string>{"new.dat"});
    EXPECT_STREQ(project.lastEditedFile[SameTime], "new1.dat")
        << "only the mode's own name is remembered";
}

// The two files hold X 11 and X 22, so the value in entry 0 shows which file was read. No name was
// chosen before, hence the names come from the start values the fixture filled in.
TEST_F(ProjectCommands, LoadLastWithoutConfigurationTakesTheDefaultNameOfTheMode) {
    writeFile("new1.dat", projectText(SameTime, {{0, "11 0 0 0"}}));
    writeFile("new2.dat", projectText(DifferentTime, {{0, "22 1 0 1 0 0"}}));
    project.fileEdited = 1;
    loadLastEditedProject(project, SameTime, report);
    EXPECT_STREQ(project.projectPath, "new1.dat");
    EXPECT_EQ(project.stepTable.entry[0].posX, 11);
    EXPECT_EQ(project.fileEdited, 0);

    loadLastEditedProject(project, DifferentTime, report);
    EXPECT_STREQ(project.projectPath, "new2.dat");
    EXPECT_EQ(project.stepTable.entry[0].posX, 22);
    EXPECT_TRUE(reported.empty());
}

TEST_F(ProjectCommands, LoadLastOfAMissingFileReportsItAndKeepsTheTable) {
    // A path that differs from the remembered one shows that the command takes its name from
    // lastEditedFile and puts it in projectPath even though the load then fails.
    strcpy(project.projectPath, "elsewhere.dat");
    project.fileEdited = 1;
    keepTable();
    loadLastEditedProject(project, SameTime, report);
    EXPECT_STREQ(project.projectPath, "new1.dat");
    EXPECT_STREQ(project.lastEditedFile[SameTime], "new1.dat");
    EXPECT_EQ(reported, std::vector<std::string>{"Load error !\nnew1.dat: there is no such file"});
    EXPECT_TRUE(tableAsKept());
    EXPECT_EQ(project.fileEdited, 1);
}

TEST_F(ProjectCommands, LoadLastReloadsTheFileSavedUnderANewNameInItsModeOnly) {
    const std::string here = fs::current_path().string();
    storeStepDistances(project.stepTable, 0, -40, 7);
    saveChosenProject(project, here, "mine.dat", SameTime, report);
    // Overwrites the saved step in memory, so the "-40" expected below can only come from the
    // file.
    storeStepDistances(project.stepTable, 0, 1, 1);

    loadLastEditedProject(project, SameTime, report);
    EXPECT_STREQ(project.projectPath, (here + "/mine.dat").c_str());
    EXPECT_STREQ(project.stepTable.entry[0].posXText, "-40");
    EXPECT_TRUE(reported.empty());

    // The save in Same time must not have touched the name of the other mode: this load still
    // looks for "new2.dat", which was never written, and the single report shows that the load
    // before it raised none.
    loadLastEditedProject(project, DifferentTime, report);
    EXPECT_STREQ(project.projectPath, "new2.dat");
    EXPECT_EQ(reported, std::vector<std::string>{"Load error !\nnew2.dat: there is no such file"});
}

}  // namespace
