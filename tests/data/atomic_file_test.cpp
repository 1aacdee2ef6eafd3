#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "data/atomic_file.h"
#include "data/file_problem.h"
#include "tests/data/file_size_limit.h"
#include "tests/support/in_temp_dir.h"

namespace {

const std::string oldContent = "the old content, longer than the new";

class AtomicWrite : public InTempDir {};

TEST_F(AtomicWrite, ReplacesTheWholeFileAndLeavesNothingElse) {
    writeFile("target", oldContent);
    ASSERT_TRUE(writeFileAtomically("target", "new", 3).ok());
    EXPECT_EQ(readFile("target"), "new");
    EXPECT_EQ(entries(), std::vector<std::string>{"target"});
}

TEST_F(AtomicWrite, CreatesAMissingFileWithTheUsualPermissions) {
    mode_t previous = umask(022);
    bool written = writeFileAtomically("fresh", "", 0).ok();
    umask(previous);
    ASSERT_TRUE(written);
    struct stat info;
    ASSERT_EQ(stat("fresh", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(info.st_size, 0);
}

TEST_F(AtomicWrite, KeepsThePermissionsOfTheFileItReplaces) {
    writeFile("target", oldContent);
    ASSERT_EQ(chmod("target", 0640), 0);
    ASSERT_TRUE(writeFileAtomically("target", "new", 3).ok());
    struct stat info;
    ASSERT_EQ(stat("target", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

struct FailureCase {
    const char* name;
    // Arranges the failure around the write; returns false when it cannot be arranged here.
    std::function<bool(const TempDir& dir, const std::function<bool()>& write)> around;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class AtomicWriteFailure : public InTempDir, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AtomicWriteFailure, LeavesTheOldFileIntactAndNoTemporaryFile) {
    writeFile("target", oldContent);
    const std::string newContent(100, 'n');
    bool arranged = GetParam().around(dir(), [&] {
        return writeFileAtomically("target", newContent.data(), newContent.size()).ok();
    });
    if (!arranged) GTEST_SKIP() << "cannot arrange this failure for this user";
    EXPECT_EQ(readFile("target"), oldContent);
    EXPECT_EQ(entries(), std::vector<std::string>{"target"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AtomicWriteFailure,
    ::testing::Values(FailureCase{"DiskFullHalfway",
                                  [](const TempDir&, const std::function<bool()>& write) {
                                      bool written;
                                      {
                                          FileSizeLimit limit(40);
                                          written = write();
                                      }
                                      EXPECT_FALSE(written);
                                      return true;
                                  }},
                      FailureCase{"DirectoryReadOnly",
                                  [](const TempDir& dir, const std::function<bool()>& write) {
                                      if (geteuid() == 0) return false;  // root writes regardless
                                      dir.setWritable(false);
                                      bool written = write();
                                      dir.setWritable(true);
                                      EXPECT_FALSE(written);
                                      return true;
                                  }}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(AtomicWrite, FailsWhenTheTargetIsADirectory) {
    ASSERT_EQ(mkdir("target", 0755), 0);
    EXPECT_FALSE(writeFileAtomically("target", "new", 3).ok());
    EXPECT_EQ(entries(), std::vector<std::string>{"target"});
}

// ---- symbolic links and names that are no plain file --------------------------------------

std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct LinkCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link -> what it points to
    std::string written;                                     // the file that gets the content
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class AtomicWriteThroughLink : public InTempDir, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(AtomicWriteThroughLink, ReplacesTheTargetAndKeepsTheLink) {
    std::filesystem::create_directory("elsewhere");
    writeFile("elsewhere/real", oldContent);
    for (const auto& [link, target] : GetParam().links)
        std::filesystem::create_symlink(target, link);
    ASSERT_TRUE(writeFileAtomically(GetParam().links.front().first.c_str(), "new", 3).ok());
    EXPECT_EQ(readFile(GetParam().written), "new");
    for (const auto& [link, target] : GetParam().links) {
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << link;
        EXPECT_EQ(std::filesystem::read_symlink(link), target) << link;
    }
    for (const std::string& name : entriesOf("elsewhere"))
        EXPECT_NE(name[0], '.') << "no temporary file is left beside the target";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AtomicWriteThroughLink,
    ::testing::Values(
        LinkCase{"RelativeLinkIntoAnotherFolder", {{"target", "elsewhere/real"}}, "elsewhere/real"},
        LinkCase{"LinkReadFromItsOwnFolder",
                 {{"target", "elsewhere/hop"}, {"elsewhere/hop", "real"}},
                 "elsewhere/real"},
        LinkCase{"LinkToANewFile", {{"target", "elsewhere/fresh"}}, "elsewhere/fresh"}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

TEST_F(AtomicWrite, AbsoluteLinkIsFollowedToo) {
    std::filesystem::create_directory("elsewhere");
    std::filesystem::create_symlink(dir().pathOf("elsewhere/real"), "target");
    ASSERT_TRUE(writeFileAtomically("target", "new", 3).ok());
    EXPECT_EQ(readFile("elsewhere/real"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink("target"));
}

TEST_F(AtomicWrite, NameThatIsNoPlainFileIsLeftAlone) {
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    std::filesystem::create_symlink("/dev/null", "device");
    std::filesystem::create_symlink("loop", "loop");
    struct Case {
        const char* name;
        FileProblem problem;
        const char* detail;
    };
    for (const Case c : {Case{"pipe", FileProblem::NotAFile, "it is a named pipe, not a file"},
                         Case{"device", FileProblem::NotAFile, "it is a device, not a file"},
                         Case{"loop", FileProblem::Failed, std::strerror(ELOOP)}}) {
        const FileOutcome outcome = writeFileAtomically(c.name, "new", 3);
        EXPECT_EQ(outcome.problem, c.problem) << c.name;
        EXPECT_EQ(outcome.detail, c.detail) << c.name;
    }
    struct stat status {};
    ASSERT_EQ(lstat("pipe", &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    ASSERT_EQ(stat("/dev/null", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode)) << "the device behind a link is never replaced";
    EXPECT_EQ(entries(), (std::vector<std::string>{"device", "loop", "pipe"}));
}

// ---- temporary files ---------------------------------------------------------------------

TEST_F(AtomicWrite, StaleTemporaryFilesOfTheTargetGoOnItsNextSave) {
    writeFile("target", oldContent);
    writeFile(".target.torvan-Ab12Cd", "cut by a kill");
    writeFile(".target.torvan-zzzzzz", "cut by another kill");
    writeFile(".other.torvan-Ab12Cd", "another file's");
    writeFile(".target.torvan-short", "not one of ours");
    writeFile("target.torvan-Ab12Cd", "not hidden: not one of ours");
    ASSERT_TRUE(writeFileAtomically("target", "new", 3).ok());
    EXPECT_EQ(entries(), (std::vector<std::string>{".other.torvan-Ab12Cd", ".target.torvan-short",
                                                   "target", "target.torvan-Ab12Cd"}));
}

TEST_F(AtomicWrite, TemporaryFileOfASaveInProgressIsKept) {
    writeFile("target", oldContent);
    writeFile(".target.torvan-Ab12Cd", "being written");
    const int held = open(".target.torvan-Ab12Cd", O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);  // as the other console's save holds it
    ASSERT_TRUE(writeFileAtomically("target", "new", 3).ok());
    close(held);
    EXPECT_EQ(entries(), (std::vector<std::string>{".target.torvan-Ab12Cd", "target"}));
}

// A save killed halfway, as a kill -9 would: the file size limit ends the process with a
// signal at its first write.
void saveKilledHalfway(const char* path) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);
        const rlimit oneByte{1, 1};
        setrlimit(RLIMIT_FSIZE, &oneByte);
        signal(SIGXFSZ, SIG_DFL);
        writeFileAtomically(path, "new content", 11);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not cut";
}

TEST_F(AtomicWrite, ASaveKilledHalfwayLeavesAHiddenFileNamedAfterItsTargetThatTheNextSaveRemoves) {
    writeFile("target", oldContent);
    saveKilledHalfway("target");
    const std::vector<std::string> left = entries();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[1], "target");
    EXPECT_EQ(readFile("target"), oldContent);
    EXPECT_EQ(left[0].rfind(".target.torvan-", 0), 0u) << left[0];
    EXPECT_EQ(left[0].size(), std::string(".target.torvan-XXXXXX").size()) << left[0];

    ASSERT_TRUE(writeFileAtomically("target", "new", 3).ok());
    EXPECT_EQ(entries(), std::vector<std::string>{"target"});
    EXPECT_EQ(readFile("target"), "new");
}

}  // namespace
