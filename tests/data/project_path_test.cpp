// From the names a file dialog shows to the project path, and back for the save proposal.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "data/project_path.h"
#include "tests/support/in_temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct JoinCase {
    const char* name;
    std::string directory;
    std::string typed;
    std::string path;
};

void PrintTo(const JoinCase& c, std::ostream* out) { *out << c.name; }

class ChosenPathJoin : public ::testing::TestWithParam<JoinCase> {};

// The rows give absolute directories that need not exist, and their results fit the limit and have
// no blanks, so the outcome does not depend on the current directory. A null problem means the
// path was accepted.
TEST_P(ChosenPathJoin, GivesTheCleanFullPath) {
    const ChosenPath chosen = chosenProjectPath(GetParam().directory, GetParam().typed);
    EXPECT_EQ(chosen.path, GetParam().path);
    EXPECT_EQ(chosen.problem, nullptr);
}

const std::string longest = "/" + std::string(72, 'p') + "/x.dat";  // 79 characters

// In DotsResolved "/work/proj/" and "../other/./b.dat" join to "/work/proj/../other/./b.dat",
// where ".." removes "proj" and "." disappears. In the last row the directory "/" supplies the
// slash that substr(1) takes off, giving exactly 79 characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChosenPathJoin,
    ::testing::Values(
        JoinCase{"NameInTheDirectory", "/work/proj", "a.dat", "/work/proj/a.dat"},
        JoinCase{"DirectoryWithTrailingSlash", "/work/proj/", "a.dat", "/work/proj/a.dat"},
        JoinCase{"DotsResolved", "/work/proj/", "../other/./b.dat", "/work/other/b.dat"},
        JoinCase{"AbsoluteNameStandsAlone", "/work/proj/", "/elsewhere/c.dat", "/elsewhere/c.dat"},
        JoinCase{"SubfolderOfTheDirectory", "/work/proj/", "sub/d.dat", "/work/proj/sub/d.dat"},
        JoinCase{"NoExtensionAdded", "/work", "plain", "/work/plain"},
        JoinCase{"SeventyNineCharactersFit", "/", longest.substr(1), longest}),
    [](const ::testing::TestParamInfo<JoinCase>& test) { return test.param.name; });

class ChosenPathHere : public InTempDir {
protected:
    // Makes the current directory a new folder of that name inside the temporary directory.
    static void enterFolder(const std::string& name) {
        fs::create_directory(name);
        fs::current_path(name);
    }
};

TEST_F(ChosenPathHere, RelativeNameWithoutDirectoryIsTakenFromTheCurrentOne) {
    EXPECT_EQ(chosenProjectPath("", "a.dat").path, (fs::current_path() / "a.dat").string());
}

// The folder's 80 letters push any full path below it past 79, so the path from the current
// directory is used instead. For the second name that is "sub/b.dat", although no folder "sub" was
// created.
TEST_F(ChosenPathHere, FullPathTooLongGivesThePathFromTheCurrentDirectory) {
    enterFolder(std::string(80, 'l'));
    const std::string here = fs::current_path().string();
    EXPECT_EQ(chosenProjectPath(here, "a.dat").path, "a.dat");
    EXPECT_EQ(chosenProjectPath(here + "/sub", "b.dat").path, "sub/b.dat");
}

TEST_F(ChosenPathHere, NameThatNoPathOf79CharactersCanHoldIsRefused) {
    // The way from the current directory to this folder must still contain its 80-letter name, so
    // the shorter form does not help. The path comes back empty along with the message.
    const ChosenPath outside = chosenProjectPath("/" + std::string(80, 'o'), "a.dat");
    EXPECT_EQ(outside.path, "");
    EXPECT_STREQ(outside.problem, msgNameTooLong);
    EXPECT_STREQ(chosenProjectPath("/", longest.substr(1) + "x").problem, msgNameTooLong)
        << "80 characters, and the way from here is longer still";
}

// A tab counts as a blank. The blank in "/My Projects" stays in the path from the current
// directory as well, so that name is refused; once "My Projects" is the current directory, the
// path from there is just "a.dat" and is taken.
TEST_F(ChosenPathHere, BlanksAreRefusedUnlessThePathFromHereHasNone) {
    const std::string here = fs::current_path().string();
    EXPECT_STREQ(chosenProjectPath(here, "my file.dat").problem, msgNameWithBlank);
    EXPECT_STREQ(chosenProjectPath(here, "tab\t.dat").problem, msgNameWithBlank);
    EXPECT_STREQ(chosenProjectPath("/My Projects", "a.dat").problem, msgNameWithBlank);

    enterFolder("My Projects");
    EXPECT_EQ(chosenProjectPath(fs::current_path().string(), "a.dat").path, "a.dat");
}

class SaveProposal : public InTempDir {};

TEST_F(SaveProposal, OpensWhereTheProjectIsAndProposesItsName) {
    // The folder has to exist: as the row with "/no/such/folder/c.dat" shows, a missing one is
    // replaced by "." while the name is still proposed.
    fs::create_directory("sub");
    const std::string here = fs::current_path().string();
    struct Case {
        std::string path, directory, name;
    } cases[] = {
        {"new1.dat", ".", "new1.dat"},
        {here + "/a.dat", here, "a.dat"},
        {"sub/b.dat", "sub", "b.dat"},
        {"/no/such/folder/c.dat", ".", "c.dat"},
        {"", ".", ""},
    };
    // A path without a folder part also proposes ".", and an empty path gives an empty name; the
    // path is printed on failure because the rows have no names.
    for (const Case& c : cases) {
        const ProposedName proposal = proposedProjectName(c.path.c_str());
        EXPECT_EQ(proposal.directory, c.directory) << c.path;
        EXPECT_EQ(proposal.name, c.name) << c.path;
    }
}

}  // namespace
