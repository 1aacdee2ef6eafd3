// The harness's own terminal: what a scenario cannot tell apart from a fault in the
// console, because both would show as a wrong screen or a dead key.
#include <gtest/gtest.h>

#include <string>

#include "harness/virtual_terminal.h"

namespace e2e {
namespace {

// One sequence carries four private modes. 1000 and 1002 choose which mouse events are reported,
// 1015 and 1006 how they are encoded, so a parser that stops after the first number leaves the
// wrong reporting mode and the wrong encoding.
constexpr const char* kMouseOn = "\x1b[?1000;1002;1015;1006h";
constexpr const char* kMouseOff = "\x1b[?1006;1015;1002;1000l";

// The first takeToProgram() throws away whatever was still queued, so the returned bytes come from
// this press alone. Pos is row then column from 0, while the report is column then row from 1: {5,
// 10} is sent as 11;6.
std::string pressAt(VirtualTerminal& terminal, Pos pos) {
    terminal.takeToProgram();
    terminal.mouseButton(pos, MouseButton::Left, true);
    return terminal.takeToProgram();
}

TEST(VirtualTerminalModes, EveryModeOfAListIsApplied) {
    VirtualTerminal terminal(25, 80);
    terminal.feed(kMouseOn);
    EXPECT_EQ(terminal.screen().mouseMode(), MouseMode::Drag);
    // SGR encoding, 1-based column;row, shows that 1006 took effect too.
    EXPECT_EQ(pressAt(terminal, {5, 10}), "\x1b[<0;11;6M");

    terminal.feed(kMouseOff);
    EXPECT_EQ(terminal.screen().mouseMode(), MouseMode::None);
    EXPECT_EQ(pressAt(terminal, {5, 10}), "");
}

TEST(VirtualTerminalModes, AModeListSplitAcrossReadsIsAppliedWhole) {
    const std::string stream = std::string("ab") + kMouseOn + "cd";
    // The cut runs from 0 to the full size, so an empty first read and an empty second read are
    // covered too. Each cut gets a fresh terminal, because a mode left on by the previous one
    // would hide a failure.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        SCOPED_TRACE("split after byte " + std::to_string(cut));
        VirtualTerminal terminal(25, 80);
        terminal.feed(stream.substr(0, cut));
        terminal.feed(stream.substr(cut));
        EXPECT_EQ(terminal.screen().mouseMode(), MouseMode::Drag);
        // The letters on both sides of the sequence must meet, and the blank fifth cell shows that
        // no part of the sequence was printed as text.
        EXPECT_EQ(terminal.screen().textAt(0, 0, 5), "abcd ");
    }
}

TEST(VirtualTerminalModes, OtherSequencesKeepTheirMeaning) {
    VirtualTerminal terminal(25, 80);
    // R is written to the main screen before 1049 switches to the alternate one, where x goes to
    // row 3, column 5, which is {2, 4} counted from 0. The closing mode query also starts with ESC
    // [ ? but sets nothing.
    terminal.feed("\x1b[?25l\x1b[1;31mR\x1b[0m\x1b[?1049h\x1b[3;5Hx\x1b[?2026$p");
    EXPECT_FALSE(terminal.screen().cursorVisible());
    EXPECT_TRUE(terminal.screen().alternateScreen());
    EXPECT_EQ(terminal.screen().textAt(2, 4, 1), "x");
    // Leaving the alternate screen must bring back the main one with R and its attributes,
    // although they were reset after it was written.
    terminal.feed("\x1b[?1049l");
    const Cell red = terminal.screen().cell({0, 0});
    EXPECT_EQ(red.text, "R");
    EXPECT_TRUE(red.bold);
    EXPECT_EQ(red.foreground, Color::indexed(1));
}

struct KeyCase {
    Key key;
    Mod mod;
    const char* bytes;
};

TEST(VirtualTerminalKeys, SendTheBytesOfAnXterm) {
    const KeyCase cases[] = {
        {Key::F1, Mod::None, "\x1bOP"},        {Key::F4, Mod::None, "\x1bOS"},
        {Key::F5, Mod::None, "\x1b[15~"},      {Key::F6, Mod::None, "\x1b[17~"},
        {Key::F10, Mod::None, "\x1b[21~"},     {Key::F12, Mod::None, "\x1b[24~"},
        {Key::Tab, Mod::Shift, "\x1b[Z"},      {Key::Tab, Mod::None, "\t"},
        {Key::Enter, Mod::None, "\r"},         {Key::Escape, Mod::None, "\x1b"},
        {Key::Backspace, Mod::None, "\x7f"},   {Key::Delete, Mod::None, "\x1b[3~"},
        {Key::Insert, Mod::None, "\x1b[2~"},   {Key::PageUp, Mod::None, "\x1b[5~"},
        {Key::PageDown, Mod::None, "\x1b[6~"}, {Key::Up, Mod::None, "\x1b[A"},
        {Key::Home, Mod::None, "\x1b[H"},      {Key::End, Mod::None, "\x1b[F"},
    };
    VirtualTerminal terminal(25, 80);
    for (const KeyCase& c : cases) {
        terminal.press(c.key, c.mod);
        EXPECT_EQ(terminal.takeToProgram(), c.bytes) << "key " << static_cast<int>(c.key);
    }
    terminal.press(U'f', Mod::Alt);
    // The literal is split because a hex escape takes in every hex digit after it: written in one
    // piece, the f would become part of the escape.
    EXPECT_EQ(terminal.takeToProgram(),
              "\x1b"
              "f");
    terminal.type("a▓");
    EXPECT_EQ(terminal.takeToProgram(), "a▓");
}

TEST(VirtualTerminalKeys, FollowTheCursorKeyModeTheProgramChose) {
    VirtualTerminal terminal(25, 80);
    terminal.feed("\x1b[?1h");
    terminal.press(Key::Up, Mod::None);
    EXPECT_EQ(terminal.takeToProgram(), "\x1bOA");
}

TEST(ScreenText, FindCountsCellsNotBytes) {
    VirtualTerminal terminal(25, 80);
    // Each of the four drawing characters takes three bytes in UTF-8, so X is at byte 12 of the
    // text but in column 4.
    terminal.feed("\x1b[2;1H▓▓┌─X");
    EXPECT_EQ(terminal.screen().find("X"), (Pos{1, 4}));
    EXPECT_EQ(terminal.screen().textAt(1, 0, 5), "▓▓┌─X");
    EXPECT_EQ(terminal.screen().cell({1, 1}).text, "▓");
    EXPECT_FALSE(terminal.screen().find("Y"));
}

}  // namespace
}  // namespace e2e
