#pragma once

#include <gtest/gtest.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "harness/exit_status.h"
#include "harness/keys.h"
#include "harness/launch_options.h"
#include "harness/pty_child.h"
#include "harness/screen.h"
#include "harness/virtual_terminal.h"

namespace e2e {

using Duration = std::chrono::milliseconds;

// Generous, because the scenarios run under sanitizers on small CI machines.
constexpr Duration DEFAULT_BOUND = std::chrono::seconds(10);
// The screen counts as drawn once the program has written nothing for this long.
constexpr Duration QUIET_PERIOD = std::chrono::milliseconds(50);

// A program on a pseudo-terminal, seen through a virtual terminal of the same size.
// Every wait settles (reads until the program is quiet), then checks, and repeats
// until its bound; a failed wait reports what it waited for and the whole screen.
class TerminalSession {
public:
    using ScreenCheck = std::function<bool(const Screen&)>;

    // Throws std::runtime_error when the program cannot be started.
    explicit TerminalSession(const LaunchOptions& options);

    const Screen& screen() const { return terminal_.screen(); }
    // Every byte the program has written to its terminal so far.
    const std::string& output() const { return output_; }
    pid_t pid() const { return child_.pid(); }

    [[nodiscard]] testing::AssertionResult waitUntil(const std::string& what,
                                                     const ScreenCheck& check,
                                                     Duration bound = DEFAULT_BOUND);
    [[nodiscard]] testing::AssertionResult waitForText(std::string_view text,
                                                       Duration bound = DEFAULT_BOUND);
    [[nodiscard]] testing::AssertionResult waitForTextOnRow(int row, std::string_view text,
                                                            Duration bound = DEFAULT_BOUND);
    [[nodiscard]] testing::AssertionResult waitForTextGone(std::string_view text,
                                                           Duration bound = DEFAULT_BOUND);
    // Reads until the program has been quiet for QUIET_PERIOD, or a second of output
    // that never pauses, or `bound`; for checks that something did not happen.
    void settle(Duration bound = DEFAULT_BOUND);
    // Reads what arrives within `timeout`; whether anything did. For measurements that
    // must see the first moment a screen is complete.
    bool pump(Duration timeout);

    // Reads the program's first output without answering it. A program that asks the
    // terminal what it is then waits for the answer, its start-up not done; keys pressed
    // next reach it together with the answer. Whether anything came within `bound`.
    bool waitForFirstOutput(Duration bound = DEFAULT_BOUND);
    // As a terminal that answers none of the program's questions (a serial console, a
    // terminal that knows no such requests): its answers are dropped, its keys still go.
    void answerNothing(bool silent = true) { silent_ = silent; }
    // The terminal's line settings, as the program has set them or left them.
    termios lineSettings() const;

    // Keys take effect when the program reads them: wait for their effect. The
    // framework tells Esc from the start of a key sequence by a time-out, so a key
    // pressed right after Esc may be read together with it.
    void press(Key key, Mod mod = Mod::None);
    void press(char32_t character, Mod mod = Mod::None);
    void type(std::string_view utf8);
    // Bytes as given, as a terminal of another kind than the virtual one sends its keys.
    void sendBytes(std::string_view bytes);
    // Bytes on the screen that the program did not write, as another program writing to
    // the same terminal puts them there; the program is not told.
    void writeOverScreen(std::string_view bytes);
    // The terminal and the program's window take the new size; wait for the redraw.
    void resize(int rows, int cols);
    // The terminal goes away under the program, which gets SIGHUP; nothing is read after.
    void hangUp();
    // Only the program's window takes the new size, for sizes no virtual terminal could
    // hold: the screen read stays as it was, and shows what the program draws inside it.
    void resizeWindowOnly(int rows, int cols);

    // Fail when the program has not switched mouse reporting on.
    [[nodiscard]] testing::AssertionResult mousePress(Pos pos, MouseButton button);
    [[nodiscard]] testing::AssertionResult mouseRelease(Pos pos, MouseButton button);
    // Press, let the program read it, release.
    [[nodiscard]] testing::AssertionResult click(Pos pos, MouseButton button = MouseButton::Left);
    // A click on the first cell of `text`, found on the screen.
    [[nodiscard]] testing::AssertionResult clickText(std::string_view text,
                                                     MouseButton button = MouseButton::Left);

    // Nothing when the program is still running at the end of the bound.
    std::optional<ExitStatus> waitForExit(Duration bound = DEFAULT_BOUND);
    [[nodiscard]] testing::AssertionResult exitsWith(int code, Duration bound = DEFAULT_BOUND);

    // The screen and the program's state, for failure messages.
    std::string report();

private:
    using Clock = std::chrono::steady_clock;

    void settleUntil(Clock::time_point deadline);
    // Whether anything arrived or the terminal closed.
    bool readAvailable();
    void sendToProgram();
    testing::AssertionResult mouseButton(Pos pos, MouseButton button, bool pressed);
    std::string outputTail() const;

    VirtualTerminal terminal_;
    PtyChild child_;
    std::string toProgram_;
    std::string output_;
    bool outputClosed_ = false;
    bool silent_ = false;
};

}  // namespace e2e
