#include "ui/message_lines.h"

namespace {

// Where the first piece of a line too long for width ends, and where the rest starts.
std::pair<std::size_t, std::size_t> breakOf(const std::string& line, std::size_t width) {
    const std::size_t blank = line.rfind(' ', width);
    if (blank != std::string::npos && blank > 0) return {blank, blank + 1};
    const std::size_t slash = line.rfind('/', width - 1);
    if (slash != std::string::npos && slash > 0) return {slash + 1, slash + 1};
    // Not inside a character of several bytes.
    std::size_t cut = width;
    while (cut > 1 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    return {cut, cut};
}

void appendWrapped(std::string line, std::size_t width, std::string& out) {
    while (line.size() > width) {
        const auto [end, rest] = breakOf(line, width);
        out += line.substr(0, end);
        out += '\n';
        line.erase(0, rest);
    }
    out += line;
}

}  // namespace

std::string wrapMessageLines(const std::string& lines, std::size_t width) {
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = lines.find('\n', start);
        appendWrapped(lines.substr(start, end - start), width, out);
        if (end == std::string::npos) return out;
        out += '\n';
        start = end + 1;
    }
}
