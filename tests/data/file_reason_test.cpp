// The line below a failed load or save: the file and why, as the loader and writer word it.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "data/file_problem.h"
#include "data/file_state.h"
#include "data/program_defaults.h"
#include "data/project_file.h"
#include "data/project_text.h"
#include "tests/support/in_temp_dir.h"

namespace {

// What follows the message's first line.
std::string reasonOf(const std::string& lines) {
    const auto end = lines.find('\n');
    return end == std::string::npos ? "(no reason)" : lines.substr(end + 1);
}

class FileReason : public InTempDir {
protected:
    void SetUp() override {
        InTempDir::SetUp();
        fillProgramDefaults(project);
    }

    // The line the console would show for a load of name in mode.
    std::string loadFailure(const char* name, MotionMode mode) {
        std::strcpy(project.projectPath, name);
        std::string line = "(nothing reported)";
        readProjectFile(project, mode,
                        [&line](const std::string& lines) { line = reasonOf(lines); });
        return line;
    }
    Project project;  // at its start values
};

TEST_F(FileReason, ALoadSaysWhatTheFileIs) {
    writeFile("other.dat", formatProjectText(project.stepTable, DifferentTime));
    writeFile("short.dat", formatProjectText(project.stepTable, SameTime).substr(0, 500));
    writeFile("notes.dat", "shopping list\n");
    std::filesystem::create_directory("folder.dat");

    EXPECT_EQ(loadFailure("none.dat", SameTime), "none.dat: there is no such file");
    EXPECT_EQ(loadFailure("folder.dat", SameTime), "folder.dat: it is a folder, not a file");
    EXPECT_EQ(loadFailure("other.dat", SameTime),
              "other.dat: it is a Different time project file, not Same time");
    EXPECT_EQ(loadFailure("short.dat", SameTime), "short.dat: it is cut short");
    EXPECT_EQ(loadFailure("notes.dat", DifferentTime),
              "notes.dat: it is not a Different time project file");
}

TEST_F(FileReason, ASaveIntoAMissingFolderSaysSo) {
    std::string line = "(nothing reported)";
    writeProjectFile(project, "gone/job.dat", SameTime,
                     [&line](const std::string& lines) { line = reasonOf(lines); });
    EXPECT_EQ(line, "gone/job.dat: the folder does not exist");
    EXPECT_TRUE(entries().empty()) << "no temporary file is left";
}

// What the system says when the disk or the rights refuse a save, which a test run as root
// on a roomy disk cannot provoke.
struct Refusal {
    int error;
    const char* reason;
};

class SaveRefusals : public testing::TestWithParam<Refusal> {};

TEST_P(SaveRefusals, AreNamedPlainly) {
    EXPECT_EQ(problemLine("job.dat", outcomeOfError(GetParam().error), SameTime, true),
              std::string("job.dat: ") + GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(FileReason, SaveRefusals,
                         testing::Values(Refusal{ENOSPC, "the disk is full"},
                                         Refusal{EDQUOT, "the disk is full"},
                                         Refusal{EACCES, "permission denied"},
                                         Refusal{EROFS, "the disk is read-only"},
                                         Refusal{EIO, std::strerror(EIO)}));

}  // namespace
