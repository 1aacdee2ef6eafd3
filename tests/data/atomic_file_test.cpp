#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "data/atomic_file.h"
#include "tests/data/file_size_limit.h"
#include "tests/support/in_temp_dir.h"

namespace {

const std::string oldContent = "the old content, longer than the new";

class AtomicWrite : public InTempDir {};

TEST_F(AtomicWrite, ReplacesTheWholeFileAndLeavesNothingElse) {
    writeFile("target", oldContent);
    ASSERT_TRUE(writeFileAtomically("target", "new", 3));
    EXPECT_EQ(readFile("target"), "new");
    EXPECT_EQ(entries(), std::vector<std::string>{"target"});
}

TEST_F(AtomicWrite, CreatesAMissingFileWithTheUsualPermissions) {
    mode_t previous = umask(022);
    bool written = writeFileAtomically("fresh", "", 0);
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
    ASSERT_TRUE(writeFileAtomically("target", "new", 3));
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
    bool arranged = GetParam().around(
        dir(), [&] { return writeFileAtomically("target", newContent.data(), newContent.size()); });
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
    EXPECT_FALSE(writeFileAtomically("target", "new", 3));
    EXPECT_EQ(entries(), std::vector<std::string>{"target"});
}

}  // namespace
