// The help file kept between loads: the same file unchanged is not read again, and any
// change of what lies at its name is.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>

#include "help/help_file_cache.h"
#include "help/help_file_reader.h"
#include "tests/support/temp_dir.h"

namespace {

// Loads a help file through a HelpFileCache, changes what lies at its path, loads it again and
// checks whether it was read afresh. The sign is the layout count: one layout is made after the
// first load, so a LoadedHelp that was kept still counts one and a fresh one counts none. Each
// Change pairs an action with the outcome it must bring, and one test body runs them all. The edit
// in place and the rename leave size and modification time as they were, so a comparison of those
// two alone would miss them.
const std::string FIRST = ".topic Contents=0\nThe first text.\n";
// Both texts are 34 bytes long. If one is edited, the other must follow, or the cases that write
// SECOND over FIRST would be told apart by size alone.
const std::string SECOND = ".topic Contents=0\nThe other text.\n";  // as long as the first

// The word struct is needed because the function stat hides the type of the same name. A failed
// call is recorded but does not stop the test; the caller then gets a zeroed status.
struct stat statusOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status;
}

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The file system stamps changes with a coarse clock: until it has moved on, an edit
// would bear the same change time as the file it edits.
void waitForTheClockToMoveOn(const TempDir& dir, const std::string& path) {
    const timespec before = statusOf(path).st_ctim;
    for (;;) {
        // The probe lies in the same directory as the help file, so both are stamped by the same
        // file system. It is written anew on each turn until its change time differs.
        dir.write("probe", "");
        if (!sameTime(statusOf(dir.pathOf("probe")).st_ctim, before)) return;
    }
}

enum class Then { Kept, Reread, Missing };

struct Change {
    const char* name;
    // An ASSERT that fails in here leaves only this function; the test body still goes on to the
    // second load.
    std::function<void(const TempDir&, const std::string&)> apply;
    Then then;
    const char* text = "";  // the first paragraph read again
};

void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }

class HelpFileKept : public testing::TestWithParam<Change> {};

TEST_P(HelpFileKept, OnlyWhileItIsTheSameFile) {
    TempDir dir;
    const std::string path = dir.pathOf(HELP_FILE_NAME);
    dir.write(HELP_FILE_NAME, FIRST);
    HelpFileCache cache;
    LoadedHelp* first = cache.load(path);
    ASSERT_TRUE(first);
    // Makes the one layout that marks this LoadedHelp. Without it made() would be 0 after the
    // second load in either case, and the test could not tell kept from reread.
    first->layouts.of(first->file.topic(0), 46);

    GetParam().apply(dir, path);
    LoadedHelp* const again = cache.load(path);
    switch (GetParam().then) {
    case Then::Kept:
        ASSERT_TRUE(again);
        EXPECT_EQ(again->layouts.made(), 1u) << "the file was read again";
        EXPECT_EQ(again->file.topic(0).paragraphs.at(0).text, "The first text. ");
        break;
    case Then::Reread:
        ASSERT_TRUE(again);
        EXPECT_EQ(again->layouts.made(), 0u) << "layouts of the old file were kept";
        EXPECT_EQ(again->file.topic(0).paragraphs.at(0).text, GetParam().text);
        break;
    case Then::Missing:
        EXPECT_FALSE(again);
        // The failed load must not stick: once a file is at the path again it has to be read, and
        // the load after that must give the same new text.
        dir.write(HELP_FILE_NAME, SECOND);
        ASSERT_TRUE(cache.load(path)) << "a file put back is read";
        EXPECT_EQ(cache.load(path)->file.topic(0).paragraphs.at(0).text, "The other text. ");
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    HelpFileCache, HelpFileKept,
    testing::Values(Change{"Unchanged", [](const TempDir&, const std::string&) {}, Then::Kept},
                    Change{"Touched",
                           [](const TempDir&, const std::string& path) {
                               // A step of 100 seconds is seen however coarse the clock is. The
                               // text stays the same, so only the layout count shows the second
                               // reading.
                               const timespec later = {statusOf(path).st_mtim.tv_sec + 100, 0};
                               const timespec times[2] = {later, later};
                               ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
                           },
                           Then::Reread, "The first text. "},
                    Change{"EditedInPlaceWithItsTimesPutBack",
                           [](const TempDir& dir, const std::string& path) {
                               // Taken before the write, which would overwrite the times to be put
                               // back.
                               const struct stat before = statusOf(path);
                               // The wait has to come before the write. Size, inode and
                               // modification time end up as they were, so the change time is what
                               // gives the edit away, and utimensat cannot set that one back.
                               waitForTheClockToMoveOn(dir, path);
                               dir.write(HELP_FILE_NAME, SECOND);
                               const timespec times[2] = {before.st_atim, before.st_mtim};
                               ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
                           },
                           Then::Reread, "The other text. "},
                    Change{"GrownInPlace",
                           [](const TempDir& dir, const std::string&) {
                               // The file grows from 34 to 40 bytes, so the size alone tells and
                               // no wait for the clock is needed.
                               dir.write(HELP_FILE_NAME, SECOND + "More.\n");
                           },
                           Then::Reread, "The other text. More. "},
                    Change{"ReplacedByRename",
                           [](const TempDir& dir, const std::string& path) {
                               const struct stat before = statusOf(path);
                               // The new file exists beside the old one until the rename, so the
                               // two have different inode numbers, while size and modification
                               // time are made equal.
                               dir.write("new.hlp", SECOND);
                               const timespec times[2] = {before.st_atim, before.st_mtim};
                               ASSERT_EQ(
                                   utimensat(AT_FDCWD, dir.pathOf("new.hlp").c_str(), times, 0), 0);
                               ASSERT_EQ(std::rename(dir.pathOf("new.hlp").c_str(), path.c_str()),
                                         0);
                           },
                           Then::Reread, "The other text. "},
                    Change{"Removed",
                           [](const TempDir&, const std::string& path) {
                               ASSERT_EQ(std::remove(path.c_str()), 0);
                           },
                           Then::Missing},
                    Change{"MovedAway",
                           [](const TempDir& dir, const std::string& path) {
                               ASSERT_EQ(std::rename(path.c_str(), dir.pathOf("old.hlp").c_str()),
                                         0);
                           },
                           Then::Missing}),
    [](const testing::TestParamInfo<Change>& test) { return test.param.name; });

}  // namespace
