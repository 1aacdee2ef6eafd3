// Reading a whole file up to a limit: what is read of files below, at and past the limit.
#include <gtest/gtest.h>

#include <string>

#include "data/regular_file.h"
#include "tests/support/temp_dir.h"

namespace {

struct Sizes {
    const char* name;
    std::size_t fileSize;
    std::size_t limit;
};

void PrintTo(const Sizes& sizes, std::ostream* out) { *out << sizes.name; }

class ReadUpToTheLimit : public testing::TestWithParam<Sizes> {};

TEST_P(ReadUpToTheLimit, GivesTheFileOrItsFirstLimitBytes) {
    TempDir dir;
    std::string bytes;
    for (std::size_t i = 0; i < GetParam().fileSize; ++i) bytes += char('a' + i % 26);
    dir.write("file", bytes);
    std::string text = "left from before";
    ASSERT_TRUE(readRegularFile(dir.pathOf("file").c_str(), GetParam().limit, text).ok());
    EXPECT_EQ(text, bytes.substr(0, GetParam().limit));
}

INSTANTIATE_TEST_SUITE_P(
    RegularFile, ReadUpToTheLimit,
    testing::Values(Sizes{"Empty", 0, 100}, Sizes{"Below", 99, 100}, Sizes{"AtTheLimit", 100, 100},
                    Sizes{"OneByteOver", 101, 100}, Sizes{"FarOver", 70000, 100},
                    Sizes{"InSeveralReads", 300000, 1 << 20}, Sizes{"NoLimit", 5, 0}),
    [](const testing::TestParamInfo<Sizes>& test) { return test.param.name; });

// A file whose size at open says nothing of what it holds, as those the kernel makes up.
TEST(RegularFile, FileLargerThanItsSizeIsReadToItsEnd) {
    std::string text;
    ASSERT_TRUE(readRegularFile("/proc/self/status", 1 << 20, text).ok());
    EXPECT_NE(text.find("\nPid:"), std::string::npos) << text;
    EXPECT_EQ(text.back(), '\n');
}

}  // namespace
