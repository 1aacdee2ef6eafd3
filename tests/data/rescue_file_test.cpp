// Where an edited table goes at an ending without the operator: a new file beside the
// project, never the project, an earlier rescue, or what a link there points to.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/file_state.h"
#include "data/program_defaults.h"
#include "data/project_file.h"
#include "data/rescue_file.h"
#include "data/step_table.h"
#include "tests/support/in_temp_dir.h"

namespace {

// Each test brings a temporary working directory into a given state, lets rescueProject write a
// table there and then looks at the outcome, the path it reports and the files. The parameterized
// test occupies names one after another and loads the rescue back, so both the choice of name and
// the content are checked. The RescueFile tests take the cases where the place beside the project
// cannot serve, because the names are taken or the folder is gone.
const std::string kProject = "the project as saved";
const std::string kEarlier = "an earlier rescue";

struct Taken {
    const char* name;
    std::function<void(const TempDir& dir)> arrange;  // what stands in the folder before
    // The name expected in the working directory; it is also what the file list must gain.
    const char* rescuedTo;
};

class RescueName : public InTempDir, public testing::WithParamInterface<Taken> {};

TEST_P(RescueName, TakesTheFirstFreeNameAndWritesNothingElse) {
    writeFile("job.dat", kProject);
    GetParam().arrange(dir());
    // Taken after arrange, so that links and earlier rescues belong to what must stay as it is.
    const std::vector<std::string> before = entries();
    Project project;
    fillProgramDefaults(project);
    std::strcpy(project.projectPath, "job.dat");
    // A distance to look for in the file that is loaded back below.
    storeStepDistances(project.stepTable, positionEntry(0), 123, 0);
    project.fileEdited = 1;

    const Rescue rescue = rescueProject(project, SameTime);
    ASSERT_TRUE(rescue.outcome.ok()) << rescue.outcome.detail;
    EXPECT_EQ(rescue.path, GetParam().rescuedTo);
    // With the link to the project, a rescue written through the link would show up here as a
    // changed job.dat.
    EXPECT_EQ(readFile("job.dat"), kProject);
    std::vector<std::string> expected = before;
    expected.push_back(GetParam().rescuedTo);
    // Sorted again, so that the comparison does not depend on where the new name belongs in the
    // list.
    std::sort(expected.begin(), expected.end());
    // Exactly one name more than before. With the link to nothing, writing through it would create
    // elsewhere.dat and fail here.
    EXPECT_EQ(entries(), expected);

    Project loaded;
    fillProgramDefaults(loaded);
    ASSERT_TRUE(loadProjectFile(loaded, rescue.path.c_str(), SameTime).ok());
    EXPECT_EQ(loaded.stepTable.entry[positionEntry(0)].posX, 123);
    EXPECT_EQ(project.fileEdited, 1) << "the rescue is no save";
    EXPECT_STREQ(project.projectPath, "job.dat");
}

INSTANTIATE_TEST_SUITE_P(
    Rescue, RescueName,
    testing::Values(Taken{"Free", [](const TempDir&) {}, "job.dat.save"},
                    Taken{"AnEarlierRescue",
                          [](const TempDir& d) { d.write("job.dat.save", kEarlier); },
                          "job.dat.save.1"},
                    Taken{"ALinkToTheProject",
                          [](const TempDir& d) {
                              ASSERT_EQ(symlink("job.dat", d.pathOf("job.dat.save").c_str()), 0);
                          },
                          "job.dat.save.1"},
                    Taken{"ALinkToNothing",
                          [](const TempDir& d) {
                              // The target does not exist, so a check that follows links would
                              // take job.dat.save for a free name.
                              ASSERT_EQ(symlink("elsewhere.dat", d.pathOf("job.dat.save").c_str()),
                                        0);
                          },
                          "job.dat.save.1"},
                    Taken{"TwoEarlierRescues",
                          [](const TempDir& d) {
                              d.write("job.dat.save", kEarlier);
                              d.write("job.dat.save.1", kEarlier);
                          },
                          "job.dat.save.2"}),
    [](const testing::TestParamInfo<Taken>& test) { return test.param.name; });

class RescueFile : public InTempDir {};

TEST_F(RescueFile, WithEveryNameTakenWritesNothingAndSaysWhy) {
    writeFile("job.dat.save", kEarlier);
    // With job.dat.save itself these make ten names, from the bare one to .9, and all of them are
    // taken.
    for (int number = 1; number <= 9; ++number)
        writeFile("job.dat.save." + std::to_string(number), kEarlier);
    const std::vector<std::string> before = entries();
    Project project;
    fillProgramDefaults(project);
    std::strcpy(project.projectPath, "job.dat");
    const Rescue rescue = rescueProject(project, SameTime);
    EXPECT_FALSE(rescue.outcome.ok());
    // A failed rescue still carries a path, the first name tried, and the message below begins
    // with it.
    EXPECT_EQ(rescue.path, "job.dat.save");
    EXPECT_EQ(problemLine(rescue.path, rescue.outcome, SameTime, true),
              "job.dat.save: it and job.dat.save.1 to .9 exist already");
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(readFile("job.dat.save.9"), kEarlier);
}

// A project on a disk that went away: the working directory takes the table.
TEST_F(RescueFile, AProjectFolderThatIsGoneSendsItToTheWorkingDirectory) {
    Project project;
    fillProgramDefaults(project);
    // The folder gone is not created, so no file can be made beside the project.
    std::strcpy(project.projectPath, "gone/job.dat");
    storeStepDistances(project.stepTable, positionEntry(0), 77, 0);
    const Rescue rescue = rescueProject(project, SameTime);
    ASSERT_TRUE(rescue.outcome.ok()) << rescue.outcome.detail;
    // The folder is dropped and the file name kept: gone/job.dat becomes job.dat.save.
    EXPECT_EQ(rescue.path, "job.dat.save");
    Project loaded;
    fillProgramDefaults(loaded);
    ASSERT_TRUE(loadProjectFile(loaded, "job.dat.save", SameTime).ok());
    EXPECT_EQ(loaded.stepTable.entry[positionEntry(0)].posX, 77);
}

// Nowhere to go: the reason is the one beside the project.
TEST_F(RescueFile, NoFolderToTakeItSaysWhyBesideTheProject) {
    // Fills the working directory's names as well, so that the second choice fails after the
    // first.
    writeFile("job.dat.save", kEarlier);
    for (int number = 1; number <= 9; ++number)
        writeFile("job.dat.save." + std::to_string(number), kEarlier);
    Project project;
    fillProgramDefaults(project);
    std::strcpy(project.projectPath, "gone/job.dat");
    const Rescue rescue = rescueProject(project, SameTime);
    EXPECT_FALSE(rescue.outcome.ok());
    // Two attempts failed for different reasons; the missing folder is reported, not the names
    // taken in the working directory.
    EXPECT_EQ(problemLine(rescue.path, rescue.outcome, SameTime, true),
              "gone/job.dat.save: the folder does not exist");
}

}  // namespace
