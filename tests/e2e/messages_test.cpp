// Messages the operator can read whole: long lines wrap inside the screen, and the notice
// asking for a larger terminal stands in front of any dialog.
#include <string>
#include <vector>

#include "tests/e2e/controller_console.h"

namespace e2e {
namespace {

constexpr char ENLARGE[] = "Please enlarge the terminal to at least 80 x 25";

TEST_F(ControllerConsoleTest, ALongPortErrorWrapsInsideTheScreen) {
    // A device path as long as a USB adapter's by-id name, too long for one line of a box.
    const std::vector<std::string> parts{"usb-Prolific_Technology_Inc.", "USB-Serial_Controller_D",
                                         "if00-port0-unplugged-adapter", "by-id-of-a-long-cable"};
    std::string device = "/nonexistent";
    for (const auto& part : parts) device += "/" + part;
    startConsole({{"TORVAN_COM1", device}});
    ASSERT_TRUE(console->waitForText("Serial port error !"));
    for (const auto& part : parts) {
        const auto at = screen().find(part);
        ASSERT_TRUE(at) << part << " is not on the screen\n" << screen().dump();
        EXPECT_GE(at->col, 2) << screen().dump();
        EXPECT_LE(at->col + int(part.size()), 78) << screen().dump();
    }
    console->press(Key::Enter);
    EXPECT_TRUE(console->waitForTextGone("Serial port error !"));
}

TEST_F(ControllerConsoleTest, TheEnlargeNoticeStandsInFrontOfAnOpenDialog) {
    startAtTopLevel();
    console->press(Key::F5);
    ASSERT_TRUE(console->waitForText("Macro:"));
    console->resize(22, 60);
    ASSERT_TRUE(console->waitForText(ENLARGE));
    console->resize(25, 80);
    ASSERT_TRUE(console->waitForTextGone(ENLARGE));
    EXPECT_TRUE(console->waitForText("Macro:")) << "the dialog is still open";
}

}  // namespace
}  // namespace e2e
