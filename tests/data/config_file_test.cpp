/*
 * Checks the configuration in two layers: parseConfigText and formatConfigText on plain strings,
 * then readConfigFile and writeConfigFile on real files in a temporary folder. The text is three
 * tokens parted by white space: the serial port and two file names. Names go into the Project,
 * while the port comes back in the ConfigReading as an index where COM1 is 0. A token that is
 * missing leaves its name as it was, but the port then becomes COM1. Reading has a side effect, as
 * a missing file is created on the spot.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "data/bounded_text.h"
#include "data/config_file.h"
#include "data/config_text.h"
#include "data/file_state.h"
#include "data/motor_settings.h"
#include "tests/support/in_temp_dir.h"

namespace {

// The port starts at 3, so cases that expect 0 show that the parser sets it even for an empty
// text. The two names are what remains when the text gives none.
ConfigContents withDefaultNames() {
    ConfigContents contents{};
    contents.portIndex = 3;
    strcpy(contents.lastEditedFile[SameTime], "new1.dat");
    strcpy(contents.lastEditedFile[DifferentTime], "new2.dat");
    return contents;
}

struct ParseCase {
    const char* name;
    std::string text;
    // The number of ports fitted; an index in the text counts only when it is below this.
    int16_t portCount;
    int16_t portIndex;
    std::string sameTimeFile;
    std::string differentTimeFile;
};

void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

class ConfigText : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ConfigText, GivesThePortAndTheNames) {
    const ParseCase& c = GetParam();
    ConfigContents contents = withDefaultNames();
    parseConfigText(c.text, c.portCount, contents);
    EXPECT_EQ(contents.portIndex, c.portIndex);
    EXPECT_EQ(contents.lastEditedFile[SameTime], c.sameTimeFile);
    EXPECT_EQ(contents.lastEditedFile[DifferentTime], c.differentTimeFile);
}

const std::string twoNames = "\r\nD:\\WORK\\A.DAT\r\nD:\\WORK\\B.DAT";
// Longer than the 79 characters that are kept of a name.
const std::string longName(200, 'n');

// COM3 is index 2: with four ports it stands, with two it is out of range and becomes 0. An
// over-long token is cut but skipped whole, so its rest is not taken for the next name. The
// strings with zero bytes need an explicit length, or they would end at the first zero.
// BinaryGarbage is six bytes: the three before the space are no port, and the name after it ends
// at its zero byte, leaving "\x80".
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigText,
    ::testing::Values(
        ParseCase{"Com3OnFourPorts", "Serialport:COM3" + twoNames, 4, 2, "D:\\WORK\\A.DAT",
                  "D:\\WORK\\B.DAT"},
        ParseCase{"Com3OnTwoPortsIsCom1", "Serialport:COM3" + twoNames, 2, 0, "D:\\WORK\\A.DAT",
                  "D:\\WORK\\B.DAT"},
        ParseCase{"Com4OnFourPorts", "Serialport:COM4 a b", 4, 3, "a", "b"},
        ParseCase{"NoPortsFittedIsCom1", "Serialport:COM1 a b", 0, 0, "a", "b"},
        ParseCase{"LowerCaseIsCom1", "serialport:com2" + twoNames, 4, 0, "D:\\WORK\\A.DAT",
                  "D:\\WORK\\B.DAT"},
        ParseCase{"TheWholeTokenMustMatch", "Serialport:COM2x a b", 4, 0, "a", "b"},
        ParseCase{"Com5IsNoPort", "Serialport:COM5 a b", 4, 0, "a", "b"},
        ParseCase{"AllOnOneLine", "Serialport:COM2 x.dat y.dat", 4, 1, "x.dat", "y.dat"},
        ParseCase{"AnyWhiteSpaceSeparates", "\n\n \tSerialport:COM2\r\n\r\n\tx.dat \f\v y.dat\n\n",
                  4, 1, "x.dat", "y.dat"},
        ParseCase{"Empty", "", 4, 0, "new1.dat", "new2.dat"},
        ParseCase{"NamesMissing", "Serialport:COM2\r\n", 4, 1, "new1.dat", "new2.dat"},
        ParseCase{"SecondNameMissing", "Serialport:COM2\r\nonly.dat", 4, 1, "only.dat", "new2.dat"},
        ParseCase{"TokensAfterTheThirdAreIgnored", "Serialport:COM2 a b c d", 4, 1, "a", "b"},
        ParseCase{"OverLongPortTokenIsCutAndSkippedWhole",
                  "Serialport:COM2" + std::string(100, 'x') + " a b", 4, 0, "a", "b"},
        ParseCase{"OverLongNameIsCutTo79", "Serialport:COM2 " + longName + " b", 4, 1,
                  longName.substr(0, 79), "b"},
        ParseCase{"BinaryGarbage", std::string("\0\xff\x01 \x80\0", 6), 4, 0, "\x80", "new2.dat"},
        // Taken, it would be written back empty and the next name read in its place.
        ParseCase{"NameBeginningWithAZeroByteNamesNothing",
                  std::string("Serialport:COM2 \0x.dat y.dat", 28), 4, 1, "new1.dat", "y.dat"}),
    [](const ::testing::TestParamInfo<ParseCase>& test) { return test.param.name; });

TEST(ConfigText, IsWrittenWithCrLfAndNoLineEndAtTheEnd) {
    ConfigContents contents = withDefaultNames();
    contents.portIndex = 2;
    strcpy(contents.lastEditedFile[DifferentTime], "D:\\WORK\\B.DAT");
    EXPECT_EQ(formatConfigText(contents), "Serialport:COM3\r\nnew1.dat\r\nD:\\WORK\\B.DAT");
}

// The file as the program meets it at start-up, on real files.
class ConfigFile : public InTempDir {
protected:
    void SetUp() override {
        // googletest calls just this override, so without the call to the base the fixture's own
        // preparation would not run.
        InTempDir::SetUp();
        strcpy(project.lastEditedFile[SameTime], "new1.dat");
        strcpy(project.lastEditedFile[DifferentTime], "new2.dat");
    }
    Project project;  // fresh for each test
};

TEST_F(ConfigFile, MissingIsCreatedAtOnceWithCom1AndTheCurrentNames) {
    // The names in the project are the ones written to the new file, so they must be set before
    // the read.
    const ConfigReading config = readConfigFile(project, 4);
    EXPECT_FALSE(config.found);
    EXPECT_EQ(config.portIndex, 0);
    EXPECT_EQ(readFile(CONFIG_FILE_NAME), "Serialport:COM1\r\nnew1.dat\r\nnew2.dat");
    EXPECT_EQ(entries(), std::vector<std::string>{CONFIG_FILE_NAME});
}

TEST_F(ConfigFile, PresentIsAppliedAndLeftAsItWas) {
    // Bare line feeds and a line end at the close are not how the program writes the file, so any
    // rewrite during the read would show in the last comparison.
    const std::string content = "Serialport:COM3\nD:\\WORK\\A.DAT\nD:\\WORK\\B.DAT\n";
    writeFile(CONFIG_FILE_NAME, content);
    const ConfigReading config = readConfigFile(project, 4);
    EXPECT_TRUE(config.found);
    EXPECT_EQ(config.portIndex, 2);
    EXPECT_STREQ(project.lastEditedFile[SameTime], "D:\\WORK\\A.DAT");
    EXPECT_STREQ(project.lastEditedFile[DifferentTime], "D:\\WORK\\B.DAT");
    EXPECT_EQ(readFile(CONFIG_FILE_NAME), content);
}

TEST_F(ConfigFile, APortNotFittedIsAppliedAsCom1) {
    writeFile(CONFIG_FILE_NAME, "Serialport:COM4\r\na\r\nb");
    // COM4 is index 3, not below 2. The file still counts as found; only the port falls back.
    const ConfigReading config = readConfigFile(project, 2);
    EXPECT_TRUE(config.found);
    EXPECT_EQ(config.portIndex, 0);
}

TEST_F(ConfigFile, ARewriteOfAFileWithBareLineFeedsHasCrLf) {
    writeFile(CONFIG_FILE_NAME, "Serialport:COM2\nfirst.dat\nsecond.dat\n");
    const ConfigReading config = readConfigFile(project, 4);
    ASSERT_TRUE(config.found);
    // The names come from the project, where the read has just put them; the port has to be handed
    // over separately.
    writeConfigFile(project, config.portIndex);
    EXPECT_EQ(readFile(CONFIG_FILE_NAME), "Serialport:COM2\r\nfirst.dat\r\nsecond.dat");
}

TEST_F(ConfigFile, WhatIsWrittenReadsBackTheSame) {
    copyBounded(project.lastEditedFile[SameTime], "/home/op/p1.dat");
    copyBounded(project.lastEditedFile[DifferentTime], "p2.dat");
    writeConfigFile(project, 1);
    // Overwritten so that the names checked below can only have come from the file.
    copyBounded(project.lastEditedFile[SameTime], "x");
    copyBounded(project.lastEditedFile[DifferentTime], "y");
    const ConfigReading config = readConfigFile(project, 4);
    EXPECT_TRUE(config.found);
    EXPECT_EQ(config.portIndex, 1);
    EXPECT_STREQ(project.lastEditedFile[SameTime], "/home/op/p1.dat");
    EXPECT_STREQ(project.lastEditedFile[DifferentTime], "p2.dat");
}

TEST_F(ConfigFile, NameThatIsNoPlainFileIsReadAsMissingAndLeftAlone) {
    // The read must neither wait on the pipe for a writer nor treat it as a missing file and
    // create a new one in its place.
    ASSERT_EQ(mkfifo(CONFIG_FILE_NAME, 0600), 0);
    const ConfigReading config = readConfigFile(project, 4);
    EXPECT_FALSE(config.found) << "the operator chooses the port";
    EXPECT_EQ(config.portIndex, 0);
    EXPECT_EQ(config.read.problem, FileProblem::NotAFile);
    EXPECT_EQ(writeConfigFile(project, 1).problem, FileProblem::NotAFile);
    struct stat status {};
    ASSERT_EQ(lstat(CONFIG_FILE_NAME, &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST_F(ConfigFile, ALinkedFileIsReadAndWrittenThroughTheLink) {
    writeFile("kept.cfg", "Serialport:COM2 a.dat b.dat");
    ASSERT_EQ(symlink("kept.cfg", CONFIG_FILE_NAME), 0);
    const ConfigReading config = readConfigFile(project, 4);
    ASSERT_TRUE(config.found);
    EXPECT_EQ(config.portIndex, 1);
    // Index 3 is written as COM4, and the names on one line come back out on lines of their own.
    ASSERT_TRUE(writeConfigFile(project, 3).ok());
    EXPECT_EQ(readFile("kept.cfg"), "Serialport:COM4\r\na.dat\r\nb.dat");
    struct stat status {};
    // lstat does not follow the link, so a regular file put in its place would be seen.
    ASSERT_EQ(lstat(CONFIG_FILE_NAME, &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
}

}  // namespace
