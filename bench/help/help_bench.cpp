// Measures what F1 and a resize cost on a large help file: the file read into topics, and
// the topic laid out at the window's width and at a few others. The hard case is one long
// wrapped paragraph, whose lines the layout must cut one after another.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "app/help/help_file_reader.h"
#include "app/help/help_layout.h"

namespace {

constexpr std::size_t MEGABYTE = 1024 * 1024;
constexpr int RUNS = 3;
constexpr std::size_t WIDTHS[] = {46, 78, 120};  // the window, then two larger terminals

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Words of a help text run together, in lines the help compiler keeps (up to 255 bytes).
std::string oneParagraph(std::size_t size) {
    std::string text = ".topic Contents=0\n";
    const std::string line =
        "The console moves both axes of a step together and stops them on F6 at once, ";
    while (text.size() < size) {
        for (int i = 0; i < 3; ++i) text += line;
        text += '\n';
    }
    return text;
}

template <typename Work>
double bestMs(Work work) {
    double best = 1e300;
    for (int run = 0; run < RUNS; ++run) {
        const Clock::time_point start = Clock::now();
        work();
        best = std::min(best, msSince(start));
    }
    return best;
}

}  // namespace

int main() {
    for (const std::size_t megabytes : {1, 4}) {
        const std::string source = oneParagraph(megabytes * MEGABYTE);
        HelpFile file;
        const double readMs = bestMs([&] { file = parseHelpFile(source); });
        const HelpTopic& topic = file.topic(0);
        std::printf("%zu MB in one paragraph (%zu paragraphs): read %.1f ms\n", megabytes,
                    topic.paragraphs.size(), readMs);
        for (const std::size_t width : WIDTHS) {
            std::size_t lines = 0;
            const double layoutMs = bestMs([&] { lines = layOutTopic(topic, width).size(); });
            std::printf("  layout at width %3zu: %8.1f ms, %zu lines\n", width, layoutMs, lines);
        }
    }
    return 0;
}
