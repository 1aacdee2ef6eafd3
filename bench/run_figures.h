#pragma once
// How every benchmark prints a figure measured over several runs: how many runs, and the
// least, the middle and the greatest of them.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

struct RunFigures {
    std::size_t runs = 0;
    double min = 0;
    double median = 0;  // of an even count, the mean of the two middle ones
    double max = 0;
};

inline RunFigures figuresOf(std::vector<double> values) {
    RunFigures figures;
    figures.runs = values.size();
    if (values.empty()) return figures;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    figures.min = values.front();
    figures.median = values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    figures.max = values.back();
    return figures;
}

// The value below which `share` of them lie (0.99 for p99), the nearest of the runs.
inline double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * double(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

// "n=5  min 1.20  median 1.50  max 2.00 ms", with `precision` decimals;
// without a unit, nothing follows the greatest.
inline std::string figuresText(const std::vector<double>& values, const char* unit,
                               int precision = 1) {
    const RunFigures f = figuresOf(values);
    char text[160];
    std::snprintf(text, sizeof text, "n=%zu  min %.*f  median %.*f  max %.*f", f.runs, precision,
                  f.min, precision, f.median, precision, f.max);
    return *unit ? std::string(text) + " " + unit : std::string(text);
}

inline void printFigures(const char* what, const std::vector<double>& values, const char* unit,
                         int precision = 1) {
    std::printf("%-34s %s\n", what, figuresText(values, unit, precision).c_str());
}
