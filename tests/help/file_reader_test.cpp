// Reading "torvan.hlp" from a real directory: which files cannot be opened at all, and
// which open with no help in them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/help/help_file_reader.h"
#include "tests/help/compiled_help_writer.h"
#include "tests/support/temp_dir.h"

namespace {

// The text of the fallback topic, which a lookup gives when the file has no topic for the context.
const std::string NO_HELP = "\n No help available in this context.";

class HelpFileOnDisk : public testing::Test {
protected:
    std::string path() const { return dir_.pathOf(HELP_FILE_NAME); }
    void write(const std::string& bytes) const { dir_.write(HELP_FILE_NAME, bytes); }
    std::optional<HelpFile> read() const { return readHelpFile(path().c_str()); }

private:
    // The framework builds a new fixture for each test, so each starts in a directory without a
    // help file.
    TempDir dir_;
};

TEST_F(HelpFileOnDisk, MissingFileCannotBeOpened) { EXPECT_FALSE(read()); }

TEST_F(HelpFileOnDisk, DirectoryOfThatNameCannotBeRead) {
    std::filesystem::create_directory(path());
    EXPECT_FALSE(read());
}

TEST_F(HelpFileOnDisk, PipeOfThatNameDoesNotHoldTheProgramUp) {
    // Nobody opens the pipe for writing, so a plain blocking open for reading would wait forever
    // and hang the test.
    ASSERT_EQ(mkfifo(path().c_str(), 0600), 0);
    EXPECT_FALSE(read());
}

TEST_F(HelpFileOnDisk, FileWithoutReadPermissionCannotBeOpened) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root";
    write(".topic A=0\nx\n");
    ASSERT_EQ(chmod(path().c_str(), 0), 0);
    EXPECT_FALSE(read());
}

TEST_F(HelpFileOnDisk, TextFormIsRead) {
    // Written with CR LF line ends; the expected text shows that neither byte survives and that
    // the line end becomes one blank.
    write(".topic Contents=0\r\nThe contents.\r\n");
    const std::optional<HelpFile> file = read();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->topic(0).paragraphs.at(0).text, "The contents. ");
}

TEST_F(HelpFileOnDisk, CompiledFormIsRead) {
    CompiledHelpWriter writer(2);
    HelpTopic topic;
    topic.paragraphs = {{" From a DOS compiler\n", false}};
    // The offset of the topic becomes entry 0 of the index, which makes it the topic of context 0.
    const int32_t at = writer.addTopic(topic);
    write(writer.finish({at}));
    const std::optional<HelpFile> file = read();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->topic(0).paragraphs.at(0).text, " From a DOS compiler\n");
}

TEST_F(HelpFileOnDisk, EmptyFileOpensWithNoHelp) {
    write("");
    const std::optional<HelpFile> file = read();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->topic(0).paragraphs.at(0).text, NO_HELP);
}

TEST_F(HelpFileOnDisk, FileOfNeitherFormOpensWithNoHelp) {
    // The length of 10 is given because the bytes contain zeros, at which a plain literal would
    // end. The literal is split after \x7F since the E that follows is a hex digit and would be
    // taken into the escape.
    write(std::string("\x7F"
                      "ELF\x02\x01\x01\0\0\0",
                      10) +
          std::string(200, '\xE8'));
    const std::optional<HelpFile> file = read();
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->topics.empty());
    EXPECT_EQ(file->topic(0).paragraphs.at(0).text, NO_HELP);
}

TEST_F(HelpFileOnDisk, HugeFileIsNotReadIntoMemory) {
    write(".topic A=0\nx\n");
    // The file still begins with a valid topic, so the empty topic list comes from its size of
    // 4294967296 bytes, not from its content.
    std::filesystem::resize_file(path(), 1ull << 32);  // sparse: costs no disk
    const std::optional<HelpFile> file = read();
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->topics.empty());
}

}  // namespace
