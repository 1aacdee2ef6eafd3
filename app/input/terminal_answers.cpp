// At start the library asks the terminal for its answerback message, for its secondary
// device attributes and, under some TERMs, for its palette, and waits 150 ms, 600 ms and
// 150 ms for each answer; most terminals send no answerback at all, so every start sat
// out that wait. These replacements of the library's queries (it calls them through its
// procedure linkage table, as the clock) ask the same and then for the device
// attributes, which every terminal of this console answers: answers come in the order
// asked, so the attributes' answer ends the wait after the link's round trip. A terminal
// that answers nothing is waited for 150 ms once and then asked no more, as it would not
// answer the rest either. An answer later than that is dropped by the keyboard reader as
// a sequence of no key, as the library's own late answers are.
#include <final/final.h>

#include <poll.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/input/terminal_answer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto ANSWER_BOUND = std::chrono::milliseconds(150);                // the library's own
constexpr auto SECONDARY_ATTRIBUTES_BOUND = std::chrono::milliseconds(600);  // its own too

// Whether the terminal has let a question go unanswered, and is asked no more.
bool terminalSilent = false;

// The terminal's answer to `query`, empty when it gave none.
std::string ask(std::string_view query, std::chrono::milliseconds bound = ANSWER_BOUND) {
    if (terminalSilent) return {};
    const std::string asked = std::string(query) + "\x1b[c";
    std::fflush(stdout);
    if (write(finalcut::FTermios::getStdOut(), asked.data(), asked.size()) < 0) return {};
    const int terminal = finalcut::FTermios::getStdIn();
    const auto deadline = Clock::now() + bound;
    std::string answers;
    for (;;) {
        if (auto answer = answerBeforeAttributes(answers)) return *answer;
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd p{terminal, POLLIN, 0};
        std::array<char, 64> bytes{};
        const ssize_t n =
            left > 0 && poll(&p, 1, int(left)) > 0 ? read(terminal, bytes.data(), bytes.size()) : 0;
        if (n <= 0) {
            terminalSilent = true;
            return answers;
        }
        answers.append(bytes.data(), std::size_t(n));
    }
}

}  // namespace

namespace finalcut {

FString FTermDetection::getAnswerbackMsg() const { return FString(ask("\x05")); }

FString FTermDetection::getSecDA() const {
    return FString(secondaryAttributes(ask("\x1b[>c", SECONDARY_ATTRIBUTES_BOUND)));
}

FString FTermDetection::getXTermColorName(FColor color) const {
    const std::string query = "\x1b]4;" + std::to_string(unsigned(color)) + ";?\x07";
    const std::string answer = ask(query);
    unsigned short index{};
    std::array<char, 510> name{};
    if (std::sscanf(answer.c_str(), "\x1b]4;%10hu;%509[^\n]s", &index, name.data()) != 2) return {};
    std::string text = name.data();
    // Ended by BEL, or by ESC backslash as some terminals do.
    for (std::string_view end : {"\x07", "\x1b\\"})
        if (text.size() >= 6 && text.compare(text.size() - end.size(), end.size(), end) == 0)
            text.erase(text.size() - end.size());
    return FString(text);
}

}  // namespace finalcut
