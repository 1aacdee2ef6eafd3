// A console left alone sleeps: it wakes for a key, a timer or a signal, not to a beat of
// its own, at the top level, in a dialog and in the Move console without a stick.
#include <chrono>
#include <thread>

#include "harness/process_cpu.h"
#include "tests/e2e/controller_console.h"

namespace e2e {
namespace {

// The screen library's loop woke ten times a second; a console at rest, once.
constexpr double MOST_WAKE_UPS_A_SECOND = 4;
constexpr auto REST = std::chrono::seconds(3);

struct Place {
    const char* name;
    Key opener;  // F10 stands for "stay at the top level"
    const char* shownText;
};

class AtRest : public ControllerConsoleTest, public testing::WithParamInterface<Place> {};

TEST_P(AtRest, TheConsoleWakesOnlyForWhatHappens) {
    startAtTopLevel({{"TORVAN_JOYSTICK", workDir.pathOf("no-stick")}});
    ASSERT_FALSE(HasFatalFailure());
    if (GetParam().opener != Key::F10) {
        console->press(GetParam().opener);
        ASSERT_TRUE(console->waitForText(GetParam().shownText));
    }
    console->settle();
    const int64_t before = voluntarySwitches(console->pid());
    std::this_thread::sleep_for(REST);
    const int64_t after = voluntarySwitches(console->pid());
    ASSERT_GE(before, 0) << "the console's wake-ups cannot be read";
    EXPECT_LE(double(after - before) / double(REST.count()), MOST_WAKE_UPS_A_SECOND);
}

INSTANTIATE_TEST_SUITE_P(Console, AtRest,
                         testing::Values(Place{"TopLevel", Key::F10, ""},
                                         Place{"InADialog", Key::F4, "Position:"},
                                         Place{"InTheMoveConsole", Key::F3, "Step multiplier:"}),
                         [](const testing::TestParamInfo<Place>& test) { return test.param.name; });

}  // namespace
}  // namespace e2e
