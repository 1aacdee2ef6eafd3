/*
 * Runs writeFileAtomically on real files and checks what it leaves behind: content, permissions,
 * links and the folder's listing, where a forgotten temporary file would show. The tests use
 * relative names and so need the fixture's temporary directory as the current one. Failures are
 * provoked for real, with file size limits, permissions, foreign owners and a child process that
 * is killed. Some cases need root to give links to other users and others need an ordinary user,
 * so no single run covers them all.
 */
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
#include "data/regular_file.h"
#include "tests/data/file_size_limit.h"
#include "tests/support/in_temp_dir.h"

namespace {

// Longer than the "new" that most tests write, so an overwrite without truncation would leave a
// visible tail.
const std::string oldContent = "the old content, longer than the new";

class AtomicWrite : public InTempDir {};

TEST_F(AtomicWrite, ReplacesTheWholeFileAndLeavesNothingElse) {
    writeFile("target", oldContent);
    ASSERT_TRUE(writeFileAtomically("target", "new", 3).ok());
    EXPECT_EQ(readFile("target"), "new");
    EXPECT_EQ(entries(), std::vector<std::string>{"target"});
}

// A file written in place would change under a reader that has it open, and a save cut short
// would leave it part old, part new: the new content must come as a new file under the name.
TEST_F(AtomicWrite, AReaderOfTheOldFileKeepsItWholeAndAHardLinkKeepsTheOldContent) {
    writeFile("target", oldContent);
    // A second name for the same inode: writing in place would change "old" as well, while a new
    // file put under "target" leaves it alone.
    ASSERT_EQ(link("target", "old"), 0);
    const int reader = open("target", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(writeFileAtomically("target", "new", 3).ok());
    // One byte more than expected, so that a file that had grown would not pass by being cut at
    // the right length.
    std::string seen(oldContent.size() + 1, '\0');
    const ssize_t n = pread(reader, seen.data(), seen.size(), 0);
    close(reader);
    ASSERT_GE(n, 0);
    seen.resize(std::size_t(n));
    EXPECT_EQ(seen, oldContent);
    EXPECT_EQ(readFile("old"), oldContent);
    EXPECT_EQ(readFile("target"), "new");
}

TEST_F(AtomicWrite, CreatesAMissingFileWithTheUsualPermissions) {
    // The mask belongs to the whole process. It is fixed here so that the expected mode does not
    // depend on the caller's (0666 without 022 is 0644), and put back before an assertion can
    // leave the test.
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
    // Neither the 0644 of a fresh file under mask 022 nor the 0600 of a private temporary file, so
    // the mode checked below can only come from the file replaced.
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

// GoogleTest finds this overload by the argument's type and prints the name instead of the
// struct's raw bytes.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class AtomicWriteFailure : public InTempDir, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AtomicWriteFailure, LeavesTheOldFileIntactAndNoTemporaryFile) {
    writeFile("target", oldContent);
    // 100 bytes against the limit of 40 in DiskFullHalfway, so the failure comes after part of the
    // content has been written.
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
                                          // The limit holds for every file this process writes,
                                          // the test's own redirected output included, so the
                                          // block ends it before the expectation can report
                                          // anything.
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
                                      // Given back before the check, since files can only be
                                      // removed from a folder that is writable.
                                      dir.setWritable(true);
                                      EXPECT_FALSE(written);
                                      return true;
                                  }}),
    [](const ::testing::TestParamInfo<FailureCase>& test) { return test.param.name; });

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
    // directory_iterator promises no order, and the callers compare with fixed lists.
    std::sort(names.begin(), names.end());
    return names;
}

// The first link is the name handed to the save; further ones are hops on the way to the file in
// written.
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
    // Looks in the target's folder, as a temporary file may be made there rather than beside the
    // link.
    for (const std::string& name : entriesOf("elsewhere"))
        EXPECT_NE(name[0], '.') << "no temporary file is left beside the target";
}

// In LinkReadFromItsOwnFolder the hop says just "real": read from its own folder that is
// elsewhere/real, read from the current directory it would be a new file beside "target".
// LinkToANewFile starts as a dangling link, and the save must create what it names.
INSTANTIATE_TEST_SUITE_P(
    Cases, AtomicWriteThroughLink,
    ::testing::Values(
        LinkCase{"RelativeLinkIntoAnotherFolder", {{"target", "elsewhere/real"}}, "elsewhere/real"},
        LinkCase{"LinkReadFromItsOwnFolder",
                 {{"target", "elsewhere/hop"}, {"elsewhere/hop", "real"}},
                 "elsewhere/real"},
        LinkCase{"LinkToANewFile", {{"target", "elsewhere/fresh"}}, "elsewhere/fresh"}),
    [](const ::testing::TestParamInfo<LinkCase>& test) { return test.param.name; });

TEST_F(AtomicWrite, AbsoluteLinkIsFollowedToo) {
    std::filesystem::create_directory("elsewhere");
    // The link dangles until the save creates elsewhere/real.
    std::filesystem::create_symlink(dir().pathOf("elsewhere/real"), "target");
    ASSERT_TRUE(writeFileAtomically("target", "new", 3).ok());
    EXPECT_EQ(readFile("elsewhere/real"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink("target"));
}

TEST_F(AtomicWrite, NameThatIsNoPlainFileIsLeftAlone) {
    // Opening a pipe for writing blocks while nobody reads it, so a save that opened the name
    // before looking at its type could hang here.
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    std::filesystem::create_symlink("/dev/null", "device");
    // Points to itself, so following it ends in ELOOP.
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

TEST_F(AtomicWrite, AFolderThatMayBeSearchedButNotListedIsSavedInto) {
    if (geteuid() == 0) GTEST_SKIP() << "root lists every folder";
    ASSERT_EQ(mkdir("drop", 0700), 0);
    writeFile("drop/target", oldContent);
    // Write and search without read: files can be created and renamed here, but a search for stale
    // temporary files cannot list the folder, and that must not fail the save.
    ASSERT_EQ(chmod("drop", 0300), 0);
    const bool written = writeFileAtomically("drop/target", "new", 3).ok();
    ASSERT_EQ(chmod("drop", 0700), 0);
    EXPECT_TRUE(written);
    EXPECT_EQ(readFile("drop/target"), "new");
}

// ---- links in folders that others may write ----------------------------------------------

constexpr uid_t FOLDER_OWNER = 4711;  // another user's shared folder
constexpr uid_t STRANGER = 4712;      // a third user, who planted a link there

enum class LinkOwner { Me, FolderOwner, Stranger };

// A link is refused when group or others may write its folder and it belongs to neither the user
// nor the folder's owner; followed says which outcome the row expects.
struct SharedLinkCase {
    const char* name;
    mode_t folderMode;
    LinkOwner owner;
    bool followed;
};

void PrintTo(const SharedLinkCase& c, std::ostream* out) { *out << c.name; }

class LinkInASharedFolder : public InTempDir,
                            public ::testing::WithParamInterface<SharedLinkCase> {};

// "shared/torvan.cfg" points at "victim", a private file of the user's own.
TEST_P(LinkInASharedFolder, IsFollowedOnlyWhenTheUserOrTheFolderOwnerMadeIt) {
    const SharedLinkCase& c = GetParam();
    if (geteuid() != 0 && c.owner != LinkOwner::Me)
        GTEST_SKIP() << "only root can give a link to another user";
    writeFile("victim", oldContent);
    ASSERT_EQ(chmod("victim", 0600), 0);
    ASSERT_EQ(mkdir("shared", 0700), 0);
    std::filesystem::create_symlink(dir().pathOf("victim"), "shared/torvan.cfg");
    const uid_t owner = c.owner == LinkOwner::Me            ? geteuid()
                        : c.owner == LinkOwner::FolderOwner ? FOLDER_OWNER
                                                            : STRANGER;
    // With the folder given away, the user, the folder's owner and the stranger are three
    // different users. Without root the folder stays the user's own, and only the rows with
    // LinkOwner::Me get this far.
    if (geteuid() == 0) {
        ASSERT_EQ(chown("shared", FOLDER_OWNER, gid_t(-1)), 0);
    }
    // lchown changes the link itself; chown would follow it and give away the victim.
    ASSERT_EQ(lchown("shared/torvan.cfg", owner, gid_t(-1)), 0);
    // Set with chmod because mkdir's mode passes through the umask: 0777 under 022 would become
    // 0755, which is a different row of the table.
    ASSERT_EQ(chmod("shared", c.folderMode), 0);

    const FileOutcome written = writeFileAtomically("shared/torvan.cfg", "new", 3);
    std::string read;
    // The loader gets the same link, as loading and saving must judge it alike.
    const FileOutcome loaded = readRegularFile("shared/torvan.cfg", 100, read);
    if (c.followed) {
        EXPECT_TRUE(written.ok());
        EXPECT_EQ(readFile("victim"), "new");
        EXPECT_TRUE(loaded.ok());
    } else {
        EXPECT_EQ(written.problem, FileProblem::ForeignLink);
        EXPECT_EQ(readFile("victim"), oldContent);
        EXPECT_EQ(loaded.problem, FileProblem::ForeignLink);
    }
    EXPECT_TRUE(std::filesystem::is_symlink("shared/torvan.cfg"));
    EXPECT_EQ(entriesOf("shared"), std::vector<std::string>{"torvan.cfg"});
}

// The last row shows that the folder's mode decides first: at 0755 only the owner can put a link
// there, so even a stranger's is followed.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkInASharedFolder,
    ::testing::Values(SharedLinkCase{"WorldWritableStrangers", 0777, LinkOwner::Stranger, false},
                      SharedLinkCase{"StickyStrangers", 01777, LinkOwner::Stranger, false},
                      SharedLinkCase{"GroupWritableStrangers", 0770, LinkOwner::Stranger, false},
                      SharedLinkCase{"WorldWritableOwn", 0777, LinkOwner::Me, true},
                      SharedLinkCase{"StickyOwn", 01777, LinkOwner::Me, true},
                      SharedLinkCase{"StickyFolderOwners", 01777, LinkOwner::FolderOwner, true},
                      SharedLinkCase{"OwnerOnlyStrangers", 0755, LinkOwner::Stranger, true}),
    [](const ::testing::TestParamInfo<SharedLinkCase>& test) { return test.param.name; });

// A link on the way is judged in its own folder: one hop through a private folder does not
// make a stranger's link in a shared one trusted.
TEST_F(AtomicWrite, EachLinkOnTheWayIsJudgedInItsOwnFolder) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
    writeFile("victim", oldContent);
    ASSERT_EQ(mkdir("shared", 0700), 0);
    std::filesystem::create_symlink(dir().pathOf("victim"), "shared/hop");
    // This first hop belongs to the user and would be followed; the refusal has to come from the
    // second one, in "shared".
    std::filesystem::create_symlink("shared/hop", "target");
    ASSERT_EQ(lchown("shared/hop", STRANGER, gid_t(-1)), 0);
    ASSERT_EQ(chown("shared", FOLDER_OWNER, gid_t(-1)), 0);
    ASSERT_EQ(chmod("shared", 01777), 0);
    EXPECT_EQ(writeFileAtomically("target", "new", 3).problem, FileProblem::ForeignLink);
    EXPECT_EQ(readFile("victim"), oldContent);
}

// ---- write protection --------------------------------------------------------------------

TEST_F(AtomicWrite, AFileWithoutWritePermissionIsKeptAlsoForRoot) {
    writeFile("elsewhere", oldContent);
    ASSERT_EQ(chmod("elsewhere", 0444), 0);
    std::filesystem::create_symlink("elsewhere", "link");
    for (const char* name : {"elsewhere", "link"}) {
        // Replacing a file by rename asks for write permission on the folder only, so the system
        // itself would allow it. The refusal must come from looking at the file's own mode,
        // through a link too.
        EXPECT_EQ(writeFileAtomically(name, "new", 3).problem, FileProblem::ReadOnlyFile) << name;
        EXPECT_EQ(readFile("elsewhere"), oldContent) << name;
    }
    struct stat status {};
    ASSERT_EQ(stat("elsewhere", &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0444u);
    EXPECT_EQ(entries(), (std::vector<std::string>{"elsewhere", "link"}));
}

TEST_F(AtomicWrite, AFileThatOnlyOthersMayWriteIsKept) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write every file that has a write permission";
    writeFile("target", oldContent);
    ASSERT_EQ(chmod("target", 0464), 0);  // the group may write it, its owner may not
    // A test for just any write bit would let 0464 pass because of the group's; what counts is
    // whether this user may write.
    EXPECT_EQ(writeFileAtomically("target", "new", 3).problem, FileProblem::ReadOnlyFile);
    EXPECT_EQ(readFile("target"), oldContent);
}

// ---- temporary files ---------------------------------------------------------------------

TEST_F(AtomicWrite, StaleTemporaryFilesOfTheTargetGoOnItsNextSave) {
    writeFile("target", oldContent);
    writeFile(".target.torvan-Ab12Cd", "cut by a kill");
    writeFile(".target.torvan-zzzzzz", "cut by another kill");
    writeFile(".other.torvan-Ab12Cd", "another file's");
    writeFile(".target.torvan-short", "not one of ours");
    writeFile("target.torvan-Ab12Cd", "not hidden: not one of ours");
    // Only a dot, the target's name, ".torvan-" and six characters make a stale file of this
    // target: "Ab12Cd" and "zzzzzz" go, "short" with its five stays.
    ASSERT_TRUE(writeFileAtomically("target", "new", 3).ok());
    EXPECT_EQ(entries(), (std::vector<std::string>{".other.torvan-Ab12Cd", ".target.torvan-short",
                                                   "target", "target.torvan-Ab12Cd"}));
}

TEST_F(AtomicWrite, TemporaryFileOfASaveInProgressIsKept) {
    writeFile("target", oldContent);
    writeFile(".target.torvan-Ab12Cd", "being written");
    const int held = open(".target.torvan-Ab12Cd", O_RDONLY);
    ASSERT_GE(held, 0);
    // A flock belongs to the open file description, so it also stands against a second open of the
    // file within this same process.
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
        // SIGXFSZ dumps core by default, and a core file in the current directory would turn up in
        // entries().
        setrlimit(RLIMIT_CORE, &none);
        const rlimit oneByte{1, 1};
        setrlimit(RLIMIT_FSIZE, &oneByte);
        // An ignored signal stays ignored after fork; the write would then merely fail with EFBIG,
        // and the save could tidy up after itself.
        signal(SIGXFSZ, SIG_DFL);
        writeFileAtomically(path, "new content", 11);
        // Reached only if the save was not cut; the normal exit then fails the WIFSIGNALED check.
        // _exit keeps the child from running the exit handlers and flushing the buffers it shares
        // by copy with the test process.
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
    // A failed ASSERT in saveKilledHalfway leaves only that function, so this one also stops the
    // test before left is indexed.
    ASSERT_EQ(left.size(), 2u);
    // The dot sorts before 't', so the hidden file comes first.
    EXPECT_EQ(left[1], "target");
    EXPECT_EQ(readFile("target"), oldContent);
    // With position 0, rfind can match only at the start, which makes this a prefix test.
    EXPECT_EQ(left[0].rfind(".target.torvan-", 0), 0u) << left[0];
    EXPECT_EQ(left[0].size(), std::string(".target.torvan-XXXXXX").size()) << left[0];

    // The killed process's locks went with it, so nothing marks its file as in use any more.
    ASSERT_TRUE(writeFileAtomically("target", "new", 3).ok());
    EXPECT_EQ(entries(), std::vector<std::string>{"target"});
    EXPECT_EQ(readFile("target"), "new");
}

}  // namespace
