// Project files on disk: what a load reports and changes, and that a save either writes the
// whole file or leaves the old one.
#include <sys/stat.h>
#include <string>

#include <gtest/gtest.h>

#include "data/project_text.h"
#include "tests/data/file_size_limit.h"
#include "tests/data/project_fixture.h"

namespace {

class ProjectFile : public ProjectFixture {};

TEST_F(ProjectFile, LoadTakesTheFileNamedByTheProjectPathAndClearsTheEditMark) {
    writeFile("steps.dat", projectText(SameTime, {{0, "300 100 0 0"}}));
    strcpy(project.projectPath, "steps.dat");
    project.fileEdited = 1;
    // readProjectFile returns 0 for a loaded file and 1 for one it refused and reported; it takes
    // the file's name from project.projectPath, here relative to the temporary directory.
    EXPECT_EQ(readProjectFile(project, SameTime, report), 0);
    EXPECT_EQ(project.stepTable.entry[0].posX, 300);
    EXPECT_EQ(project.fileEdited, 0);
    EXPECT_TRUE(reported.empty());
}

// One way for a load to fail. The test creates whatever place asks for under the name
// "chosen.dat"; for Nothing it creates nothing, and for Device it uses /dev/null, which exists
// already. The content counts for File alone.
struct LoadFailure {
    const char* name;
    enum { Nothing, Folder, Pipe, Device, File } place;  // what project.projectPath names
    std::string content;
    const char* message;
};

void PrintTo(const LoadFailure& c, std::ostream* out) { *out << c.name; }

class FailedLoad : public ProjectFixture, public ::testing::WithParamInterface<LoadFailure> {};

TEST_P(FailedLoad, ReportsOnceAndChangesNothing) {
    const LoadFailure& c = GetParam();
    if (c.place == LoadFailure::Folder) {
        ASSERT_EQ(mkdir("chosen.dat", 0755), 0);
    }
    if (c.place == LoadFailure::Pipe) {
        ASSERT_EQ(mkfifo("chosen.dat", 0600), 0);
    }
    if (c.place == LoadFailure::File) writeFile("chosen.dat", c.content);
    strcpy(project.projectPath, c.place == LoadFailure::Device ? "/dev/null" : "chosen.dat");
    // Moves the table away from its start values, so a load that reset it before failing would be
    // noticed too, not just one that stored part of the file.
    project.stepTable.entry[5].posX = 77;
    project.fileEdited = 1;
    keepTable();
    EXPECT_EQ(readProjectFile(project, SameTime, report), 1);
    // Comparing the whole list checks the exact text and also that the failure is reported once,
    // not by each function it passes through.
    EXPECT_EQ(reported, std::vector<std::string>{c.message});
    EXPECT_TRUE(tableAsKept());
    EXPECT_EQ(project.fileEdited, 1);
}

// CutShort keeps 3000 of the 4118 characters: 18 for the magic's line, 510 lines of 8 and 20 for
// the lengths. The cut therefore falls among the entries, behind a valid magic, which is what
// separates it from a file that is no project at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedLoad,
    ::testing::Values(
        LoadFailure{"Missing", LoadFailure::Nothing, "",
                    "Load error !\nchosen.dat: there is no such file"},
        LoadFailure{"AFolder", LoadFailure::Folder, "",
                    "Load error !\nchosen.dat: it is a folder, not a file"},
        // no writer will ever come: the load must not wait for one
        LoadFailure{"APipe", LoadFailure::Pipe, "",
                    "Load error !\nchosen.dat: it is a named pipe, not a file"},
        LoadFailure{"ADevice", LoadFailure::Device, "",
                    "Load error !\n/dev/null: it is a device, not a file"},
        LoadFailure{"OtherFormat", LoadFailure::File, projectText(DifferentTime),
                    "Incorrect file !\nchosen.dat: it is a Different time project "
                    "file, not Same time"},
        LoadFailure{"CutShort", LoadFailure::File, projectText(SameTime).substr(0, 3000),
                    "Incorrect file !\nchosen.dat: it is cut short"},
        LoadFailure{"NotAProjectAtAll", LoadFailure::File,
                    "Serialport:COM1\r\nnew1.dat\r\nnew2.dat",
                    "Incorrect file !\nchosen.dat: it is not a Same time project file"},
        LoadFailure{"AFieldThatIsNoNumber", LoadFailure::File,
                    projectText(SameTime, {{0, "0 0 0 -1"}}),
                    "Incorrect file !\nchosen.dat: line 2: the output level \"-1\" is negative"}),
    [](const ::testing::TestParamInfo<LoadFailure>& test) { return test.param.name; });

TEST_F(ProjectFile, StrayHugeFileIsReadOnlyAsFarAsTheLimitAndRefused) {
    // A project's tokens followed by megabytes of blanks still loads; one whose tokens
    // start beyond the first megabyte does not.
    writeFile("padded.dat", projectText(SameTime, {{0, "5 6 0 0"}}) + std::string(3 << 20, ' '));
    // The magic starts two megabytes in, so the part that is read holds nothing but line ends and
    // is judged like a file of white space only.
    writeFile("late.dat", std::string(2 << 20, '\n') + projectText(SameTime));
    strcpy(project.projectPath, "padded.dat");
    EXPECT_EQ(readProjectFile(project, SameTime, report), 0);
    EXPECT_EQ(project.stepTable.entry[0].posX, 5);
    strcpy(project.projectPath, "late.dat");
    EXPECT_EQ(readProjectFile(project, SameTime, report), 1);
    // The list holds the second load's report alone, which also proves that the padded file was
    // loaded without one.
    EXPECT_EQ(reported, std::vector<std::string>{
                            "Incorrect file !\nlate.dat: it is not a Same time project file"});
}

TEST_F(ProjectFile, SaveWritesTheTextOfTheFormatAndReadsBack) {
    storeStepDistances(project.stepTable, 10, -300, 100);
    // Both modes save under the same name, so the second round also checks that a save replaces an
    // existing file, here one of the other format. The load then has to accept it in the new mode.
    for (MotionMode mode : {SameTime, DifferentTime}) {
        ASSERT_TRUE(writeProjectFile(project, "saved.dat", mode, report).ok());
        EXPECT_EQ(readFile("saved.dat"), formatProjectText(project.stepTable, mode));
        strcpy(project.projectPath, "saved.dat");
        EXPECT_EQ(readProjectFile(project, mode, report), 0);
        EXPECT_STREQ(project.stepTable.entry[10].posXText, "-300");
    }
    EXPECT_TRUE(reported.empty());
    // One entry in the directory means that neither save left a temporary file beside the result.
    EXPECT_EQ(entries(), std::vector<std::string>{"saved.dat"});
}

TEST_F(ProjectFile, SaveThatCannotCreateTheFileReportsIt) {
    EXPECT_FALSE(writeProjectFile(project, "no/such/folder/x.dat", SameTime, report).ok());
    EXPECT_EQ(reported, std::vector<std::string>{
                            "Save error !\nno/such/folder/x.dat: the folder does not exist"});
    // The missing folders must not be created on the way to the failure either.
    EXPECT_TRUE(entries().empty());
}

TEST_F(ProjectFile, SaveThatFailsHalfwayReportsItAndLeavesTheOldFileIntact) {
    // Its first entry differs from the start-up table being saved, so a file that had been
    // replaced, wholly or in part, could not pass for the old one.
    const std::string old = projectText(SameTime, {{0, "1 2 3 1"}});
    writeFile("project.dat", old);
    {
        // The inner braces end this object's life before the checks, so the file is read and the
        // directory listed after it is gone. A write that runs into the limit is expected to be
        // reported as a full disk.
        FileSizeLimit full(4096);  // a third of the file, as on a disk that fills up
        EXPECT_FALSE(writeProjectFile(project, "project.dat", SameTime, report).ok());
    }
    EXPECT_EQ(reported, std::vector<std::string>{"Save error !\nproject.dat: the disk is full"});
    EXPECT_EQ(readFile("project.dat"), old);
    EXPECT_EQ(entries(), std::vector<std::string>{"project.dat"})
        << "no cut temporary file is left";
}

}  // namespace
