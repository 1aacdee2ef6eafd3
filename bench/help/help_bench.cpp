// Measures what F1 costs on a large help file, the first time and again with the file
// unchanged, and what a resize costs: the topic laid out at the window's width and at a
// few others. The hard case is one long wrapped paragraph, whose lines the layout must
// cut one after another. The files are made in a temporary folder.
//
//   torvan_help_bench [runs]

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/run_figures.h"
#include "help/help_file_cache.h"
#include "help/help_file_reader.h"
#include "help/help_layout.h"

namespace {

constexpr std::size_t MEGABYTE = 1024 * 1024;
constexpr std::size_t WINDOW_WIDTH = 46;
constexpr std::size_t WIDTHS[] = {WINDOW_WIDTH, 78, 120};  // then two larger terminals

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Words of a help text run together, in lines the help compiler keeps (up to 255 bytes),
// up to `size` bytes.
std::string oneParagraph(std::size_t size) {
    std::string text = ".topic Contents=0\n";
    const std::string line =
        "The console moves both axes of a step together and stops them on F6 at once, "
        "The console moves both axes of a step together and stops them on F6 at once, "
        "The console moves both axes of a step together and stops them on F6 at once,\n";
    while (text.size() + line.size() <= size) text += line;
    return text;
}

// What F1 does before the window shows: the file loaded, and its first topic laid out.
std::size_t f1(HelpFileCache& cache, const std::string& path) {
    LoadedHelp* help = cache.load(path);
    if (!help) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(1);
    }
    return help->layouts.of(help->file.topic(0), WINDOW_WIDTH).lines.size();
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    char folder[] = "/tmp/torvan_help_bench.XXXXXX";
    if (!mkdtemp(folder)) return 1;
    const std::string path = std::string(folder) + "/torvan.hlp";

    for (const std::size_t megabytes : {4, 16}) {
        const std::string source = oneParagraph(megabytes * MEGABYTE);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << source;
        std::vector<double> first, second;
        std::size_t lines = 0;
        for (int run = 0; run < runs; ++run) {
            HelpFileCache cache;  // as at the first F1 of a run of the console
            Clock::time_point start = Clock::now();
            lines = f1(cache, path);
            first.push_back(msSince(start));
            start = Clock::now();
            f1(cache, path);
            second.push_back(msSince(start));
        }
        std::printf("%zu MB file in one paragraph, %zu lines at width %zu:\n", megabytes, lines,
                    WINDOW_WIDTH);
        printFigures("  first F1 (read, parse, lay out)", first, "ms");
        printFigures("  second F1, file unchanged", second, "ms", 3);

        const HelpFile file = parseHelpFile(source);
        for (const std::size_t width : WIDTHS) {
            std::vector<double> layouts;
            for (int run = 0; run < runs; ++run) {
                const Clock::time_point start = Clock::now();
                lines = layOutTopic(file.topic(0), width).size();
                layouts.push_back(msSince(start));
            }
            const std::string what = "  layout at width " + std::to_string(width);
            printFigures(what.c_str(), layouts, "ms");
        }
    }
    unlink(path.c_str());
    rmdir(folder);
    return 0;
}
