// A TERM that names another kind of terminal than the one in use (TERM=vt100 in an xterm)
// must not take the console's keys away: the codes an xterm or a VT220 sends act too.
#include <string>

#include "tests/e2e/controller_console.h"

namespace e2e {
namespace {

constexpr uint8_t DEV_GO_ZERO = 0x05;
constexpr uint8_t DEV_STOP = 0x0B;
constexpr uint8_t Y_PLUS = 0x01;
constexpr uint8_t X_MINUS = 0x02;
constexpr uint8_t X_PLUS = 0x03;
constexpr uint8_t Y_MINUS = 0x04;

class XtermCodesUnder : public ControllerConsoleTest,
                        public testing::WithParamInterface<const char*> {
protected:
    void start() { startAtTopLevel({{"TERM", GetParam()}}); }

    // One key's code, then the controller's bytes grown to `total`.
    testing::AssertionResult sendsUpTo(const char* code, std::size_t total) {
        console->sendBytes(code);
        if (controller->waitForBytes(total, 10000)) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "no byte for the code ESC " << (code + 1) << "\n"
                                           << console->screen().dump();
    }
};

TEST_P(XtermCodesUnder, TheFunctionKeysAct) {
    start();
    ASSERT_TRUE(sendsUpTo("\x1bOQ", 1));    // F2
    ASSERT_TRUE(sendsUpTo("\x1b[17~", 3));  // F6: the filter's stop and the dispatcher's
    EXPECT_TRUE(receivedExactly({DEV_GO_ZERO, DEV_STOP, DEV_STOP}));
    console->sendBytes("\x1b[15~");  // F5
    ASSERT_TRUE(console->waitForText("Macro:"));
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Macro:"));
    console->sendBytes("\x1bOS");  // F4
    ASSERT_TRUE(console->waitForText("Position:"));
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Position:"));
    console->sendBytes("\x1b[21~");  // F10, with nothing edited
    EXPECT_TRUE(console->exitsWith(0));
}

TEST_P(XtermCodesUnder, TheMoveConsolesKeysJog) {
    start();
    console->sendBytes("\x1bOR");  // F3
    ASSERT_TRUE(console->waitForText("Step multiplier:"));
    // Cursor keys in both of an xterm's modes, and the VT220's editing keys.
    const struct {
        const char* code;
        uint8_t step;
    } keys[] = {
        {"\x1b[A", Y_PLUS},  {"\x1bOA", Y_PLUS},   {"\x1b[B", Y_MINUS}, {"\x1bOB", Y_MINUS},
        {"\x1b[C", X_PLUS},  {"\x1bOC", X_PLUS},   {"\x1b[D", X_MINUS}, {"\x1bOD", X_MINUS},
        {"\x1b[H", Y_PLUS},  {"\x1bOH", Y_PLUS},   {"\x1b[1~", Y_PLUS}, {"\x1b[F", Y_MINUS},
        {"\x1bOF", Y_MINUS}, {"\x1b[4~", Y_MINUS}, {"\x1b[6~", X_PLUS}, {"\x1b[3~", X_MINUS}};
    Bytes expected;
    for (const auto& key : keys) {
        expected.push_back(key.step);
        ASSERT_TRUE(sendsUpTo(key.code, expected.size()));
    }
    EXPECT_TRUE(receivedExactly(expected));
}

// An xterm names itself in XTERM_VERSION: asked for ESC before Alt it sends ESC c for Alt+c,
// left as it is it sets the eighth bit, U+00E3 in UTF-8. Both open Config; the setting goes
// back at the end, and in a line that takes text the same code stays a letter.
TEST_P(XtermCodesUnder, AltReachesTheMenusInBothOfAnXtermsModes) {
    startAtTopLevel({{"TERM", GetParam()}, {"XTERM_VERSION", "XTerm(379)"}});
    EXPECT_NE(console->output().find("\x1b[?1036h"), std::string::npos) << "ESC before Alt asked";
    for (const char* altC : {"\x1b"
                             "c",
                             "\xc3\xa3"}) {
        console->sendBytes(altC);
        EXPECT_TRUE(console->waitForText("Select serial port"));
        console->press(Key::Escape);
        ASSERT_TRUE(console->waitForTextGone("Select serial port"));
    }
    console->sendBytes(
        "\x1b"
        "f");  // under these TERMs the mouse is not reported
    ASSERT_TRUE(console->waitForText("Save settings data to file"));
    for (Key key : {Key::Down, Key::Down, Key::Enter}) console->press(key);
    ASSERT_TRUE(console->waitForText("Name:"));
    console->sendBytes("\xc3\xa3");
    EXPECT_TRUE(console->waitForText("\xc3\xa3"));
    EXPECT_FALSE(console->screen().contains("Select serial port")) << console->screen().dump();
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Name:"));
    console->press(Key::F10);
    ASSERT_TRUE(console->exitsWith(0));
    const std::string& output = console->output();
    const std::size_t back = output.rfind("\x1b[?1036r");
    EXPECT_TRUE(back != std::string::npos && back > output.rfind("\x1b[?1036h")) << "given back";
}

class OtherTerminal : public ControllerConsoleTest {};

// One that neither names itself an xterm nor answers like one is not asked.
TEST_F(OtherTerminal, IsNotAskedForEscBeforeAlt) {
    startAtTopLevel({{"TERM", "vt100"}});
    console->press(Key::F10);
    ASSERT_TRUE(console->exitsWith(0));
    EXPECT_EQ(console->output().find("\x1b[?1036"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Terminals, XtermCodesUnder, testing::Values("vt100", "linux", "xterm"));

}  // namespace
}  // namespace e2e
