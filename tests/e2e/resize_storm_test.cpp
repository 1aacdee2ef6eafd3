// A burst of window resizes, as dragging a window's edge sends, in every kind of place:
// afterwards the console draws at the final size and F6 still reaches the controller.
#include <string>

#include "tests/e2e/editor_console.h"

namespace e2e {
namespace {

constexpr uint8_t DEV_STOP = 0x0B;
// Each a new size, so each one a SIGWINCH.
constexpr int RESIZES = 500;

class ResizeStorm : public EditorConsoleTest {
protected:
    // Each next size as soon as the console has drawn the last one, or a moment has
    // passed: its loop is then between passes, where it checks the size under a lock.
    void storm() {
        for (int i = 0; i < RESIZES; ++i) {
            console->resize(25 + i % 7, 80 + i % 13);
            console->pump(Duration(20));
        }
        console->resize(25, 80);
    }

    // Drawn at 80x25 with `shown` on the screen, then F6: `stops` stop bytes follow what
    // the controller had.
    void expectAnswersF6(const std::string& shown, std::size_t stops) {
        ASSERT_TRUE(
            console->waitUntil("the status line at 80x25 and " + shown, [&shown](const Screen& s) {
                return s.rows() == 25 && s.rowContains(24, "F10-Quit") && s.contains(shown);
            }));
        Bytes expected = received();
        expected.insert(expected.end(), stops, DEV_STOP);
        console->press(Key::F6);
        EXPECT_TRUE(receivedExactly(expected));
    }
};

TEST_F(ResizeStorm, AtTheTopLevel) {
    startAtTopLevel();
    storm();
    expectAnswersF6("File", 2);  // the filter and the dispatcher each send it
}

TEST_F(ResizeStorm, InADialog) {
    startAtTopLevel();
    chooseMenuItem("Config", "Programmable positions settings");
    ASSERT_TRUE(console->waitForText("Pos.X"));
    storm();
    expectAnswersF6("Pos.X", 1);
}

TEST_F(ResizeStorm, InThePathView) {
    startAtTopLevel();
    chooseMenuItem("Config", "Macro programs settings");
    ASSERT_TRUE(console->waitForText("Macro 10"));
    console->press(Key::F7);
    ASSERT_TRUE(console->waitForText("Path of Macro 1"));
    storm();
    expectAnswersF6("Path of Macro 1", 1);
}

TEST_F(ResizeStorm, DuringADownload) {
    sim::Misbehaviour late;
    late.delayMs = 10;  // the transfer lasts a few seconds
    controller->setMisbehaviour(late);
    startAtTopLevel();
    chooseMenuItem("Config", "Send settings data to control panel");
    ASSERT_TRUE(console->waitForText("Download data to device"));
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForText("Serial communication..."));
    storm();
    ASSERT_TRUE(console->waitForText("Download OK."));
    EXPECT_EQ(controller->lastTable().size(), 5376u);
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForTextGone("Download OK."));
    expectAnswersF6("File", 2);
}

}  // namespace
}  // namespace e2e
