#pragma once
// The lines of a trace with what changes from run to run put aside: the time a line
// begins with becomes "T", each "after 1.2 ms" becomes "after D ms".

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

inline bool isDecimal(const std::string& text) {
    const size_t dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (i != dot && !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

inline std::string withoutTimes(std::string line) {
    const size_t first = line.find_first_not_of(' ');
    const size_t gap = line.find("  ", first);
    if (first != std::string::npos && gap != std::string::npos &&
        isDecimal(line.substr(first, gap - first)))
        line = "T" + line.substr(gap);
    for (size_t at = line.find("after "); at != std::string::npos;
         at = line.find("after ", at + 1)) {
        const size_t number = at + 6;
        const size_t unit = line.find(" ms", number);
        if (unit != std::string::npos && isDecimal(line.substr(number, unit - number)))
            line.replace(number, unit - number, "D");
    }
    return line;
}

inline std::vector<std::string> traceLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(withoutTimes(line));
    return lines;
}
