// The wall clock stepped while the console runs, as a time service does at boot on a PC
// without a clock battery, or an operator setting the date: the console still answers
// keys, and Esc, which is told from a key sequence by a time-out.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/e2e/controller_console.h"

namespace e2e {
namespace {

constexpr uint8_t DEV_STOP = 0x0B;

struct Step {
    const char* name;
    const char* offset;  // from the real time, as libfaketime reads it
};

class WallClock : public ControllerConsoleTest, public testing::WithParamInterface<Step> {
protected:
    // Replaced whole, so the console never reads half a setting.
    void setClock(const std::string& offset) {
        workDir.write("clock.new", offset + "\n");
        ASSERT_EQ(std::rename(workDir.pathOf("clock.new").c_str(), workDir.pathOf("clock").c_str()),
                  0);
    }
};

TEST_P(WallClock, SteppedWhileRunningF6AndEscStillAnswered) {
    if (access(FAKETIME_LIBRARY, R_OK) != 0)
        GTEST_SKIP() << "libfaketime is not installed (Debian package faketime, which "
                        "scripts/install-deps.sh installs)";
    setClock("+0");
    startAtTopLevel({{"LD_PRELOAD", FAKETIME_LIBRARY},
                     {"FAKETIME_TIMESTAMP_FILE", workDir.pathOf("clock")},
                     {"FAKETIME_NO_CACHE", "1"},
                     {"FAKETIME_DONT_FAKE_MONOTONIC", "1"},
                     // The sanitizers' runtime need not come first among preloads.
                     {"ASAN_OPTIONS", "detect_leaks=0:verify_asan_link_order=0"}});
    ASSERT_FALSE(HasFatalFailure());
    setClock(GetParam().offset);

    console->press(Key::F6);
    EXPECT_TRUE(receivedExactly({DEV_STOP, DEV_STOP}));
    console->press(U'f', Mod::Alt);
    ASSERT_TRUE(console->waitForText("Save settings data to file"));
    console->press(Key::Escape);
    EXPECT_TRUE(console->waitForTextGone("Save settings data to file"));
    console->press(Key::F10);
    EXPECT_TRUE(console->exitsWith(0));
}

INSTANTIATE_TEST_SUITE_P(Console, WallClock,
                         testing::Values(Step{"BackAnHour", "-1h"}, Step{"BackADay", "-1d"},
                                         Step{"ForwardAnHour", "+1h"}),
                         [](const testing::TestParamInfo<Step>& test) { return test.param.name; });

}  // namespace
}  // namespace e2e
