// Reading "torvan.hlp" from a real directory: which files cannot be opened at all, and
// which open with no help in them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "help/help_file_reader.h"
#include "tests/help/compiled_help_writer.h"
#include "tests/support/temp_dir.h"

namespace {

// Writes various things under the help file's name in a temporary directory and checks what
// readHelpFile makes of them. An empty optional means that the file could not be opened or read. A
// value without topics means that it was opened but holds no usable help, and topic(0) then gives
// a message to show. Files over 16 MB are refused with a message of their own, and the process's
// read counter shows that their content was not fetched.
const std::string NO_HELP = "\n No help available in this context.";

// Each test gets its own fixture and so its own directory; until write() is called nothing lies at
// path().
class HelpFileOnDisk : public testing::Test {
protected:
    std::string path() const { return dir_.pathOf(HELP_FILE_NAME); }
    void write(const std::string& bytes) const { dir_.write(HELP_FILE_NAME, bytes); }
    std::optional<HelpFile> read() const { return readHelpFile(path().c_str()); }

private:
    TempDir dir_;
};

TEST_F(HelpFileOnDisk, MissingFileCannotBeOpened) { EXPECT_FALSE(read()); }

TEST_F(HelpFileOnDisk, DirectoryOfThatNameCannotBeRead) {
    // On POSIX systems a directory can be opened for reading and fails only when it is read, so a
    // check of the open call alone would not do.
    std::filesystem::create_directory(path());
    EXPECT_FALSE(read());
}

TEST_F(HelpFileOnDisk, PipeOfThatNameDoesNotHoldTheProgramUp) {
    // A plain open of a pipe for reading waits for a writer. None ever comes here, so a reader
    // that opened it that way would hang.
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
    write(".topic Contents=0\r\nThe contents.\r\n");
    const std::optional<HelpFile> file = read();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->topic(0).paragraphs.at(0).text, "The contents. ");
}

TEST_F(HelpFileOnDisk, CompiledFormIsRead) {
    // The 2 is the width in bytes of an int in the written file.
    CompiledHelpWriter writer(2);
    HelpTopic topic;
    topic.paragraphs = {{" From a DOS compiler\n", false}};
    const int32_t at = writer.addTopic(topic);
    // The list is the index: its entry 0 holds the place of the topic, which is how topic(0) finds
    // it.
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
    // The literal is split because the E would otherwise be taken as part of the hex escape. The
    // length 10 is given because the bytes include zeros, at which a plain C string would end.
    write(std::string("\x7F"
                      "ELF\x02\x01\x01\0\0\0",
                      10) +
          std::string(200, '\xE8'));
    const std::optional<HelpFile> file = read();
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->topics.empty());
    EXPECT_EQ(file->topic(0).paragraphs.at(0).text, NO_HELP);
}

// What this process has read through read() and its kin so far.
long long bytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = -1;
    // Each line is a key with its colon and a number, so the key compared must include the colon.
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

// Past the limit by one byte and by far; sparse, so they cost no disk.
class TooLargeHelpFile : public HelpFileOnDisk, public testing::WithParamInterface<uintmax_t> {};

TEST_P(TooLargeHelpFile, SaysSoWithoutReadingIt) {
    write(".topic A=0\nx\n");
    // Lengthens the file without writing data; the added part is a hole.
    std::filesystem::resize_file(path(), GetParam());
    const long long before = bytesReadSoFar();
    const std::optional<HelpFile> file = read();
    const long long after = bytesReadSoFar();
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->topics.empty());
    EXPECT_EQ(file->topic(0).paragraphs.at(0).text,
              "\n The help file is too big to show:\n " + path() +
                  "\n is larger than the 16 MB a help file may be.");
    // Without the counter both values would be -1 and their difference 0, so the next check would
    // pass without having measured anything.
    ASSERT_GE(before, 0) << "no /proc/self/io";
    // The allowance covers small reads such as that of /proc/self/io itself, and is far below the
    // 16 MB that reading up to the limit would cost.
    EXPECT_LT(after - before, 64 * 1024) << "the file was read";
}

// The second size is 4294967296, which would become 0 if it were cut to 32 bits, and so would pass
// a check of the limit.
INSTANTIATE_TEST_SUITE_P(HelpFileOnDisk, TooLargeHelpFile,
                         testing::Values((16u << 20) + 1, 1ull << 32));

TEST_F(HelpFileOnDisk, FileOfTheLimitIsRead) {
    std::string text = ".topic A=0\n";
    const std::string line(99, 'x');
    while (text.size() + line.size() + 1 <= (16u << 20)) text += line + "\n";
    // The loop stops at 11 + 167772 * 100 = 16777211 bytes, so five more bytes bring the file to
    // exactly 16777216, the largest size still read.
    text.resize(16u << 20, 'y');
    write(text);
    const std::optional<HelpFile> file = read();
    ASSERT_TRUE(file);
    ASSERT_EQ(file->topics.size(), 1u);
    EXPECT_EQ(file->topic(0).paragraphs.at(0).text.substr(0, 100), line + " ");
}

}  // namespace
