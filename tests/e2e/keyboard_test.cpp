// Keys typed right after Esc: the library tells a lone Esc from the start of a key's
// sequence by a time-out, and none of the keys that reached the terminal may be lost.
#include <string>

#include "harness/console_test.h"

namespace e2e {
namespace {

constexpr char DEV_STOP = 0x0B;

class KeysAfterEsc : public ConsoleTest {};

TEST_F(KeysAfterEsc, EscThenAltCAtOnceClosesTheFileMenuAndOpensConfig) {
    startConsole();
    ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
    console->press(Key::Escape);
    console->press('c', Mod::Alt);
    EXPECT_TRUE(console->waitForText("Select serial port"));
    EXPECT_FALSE(console->screen().contains("Save settings data to file"))
        << console->screen().dump();
}

TEST_F(KeysAfterEsc, EscThenF6AtOnceClosesTheDialogAndStops) {
    startConsole();
    ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Save settings data to file"));
    console->press(Key::F4);
    ASSERT_TRUE(console->waitForText("Position:"));
    console->press(Key::Escape);
    console->press(Key::F6);
    EXPECT_TRUE(console->waitForTextGone("Position:"));
    EXPECT_EQ(com1.receive(2, DEFAULT_BOUND), std::string(2, DEV_STOP))
        << "F6 at the top level, where the filter and the dispatcher each send the stop";
}

TEST_F(KeysAfterEsc, TwoEscsThenAltCOpenConfig) {
    startConsole();
    ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
    console->press(Key::Escape);
    console->press(Key::Escape);
    console->press('c', Mod::Alt);
    EXPECT_TRUE(console->waitForText("Select serial port"));
}

}  // namespace
}  // namespace e2e
