#include "help/help_layout.h"

#include <algorithm>

bool isBlank(char c) { return c == ' ' || c == '\t'; }

namespace {

std::string_view withoutTrailingBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Where a wrapped line that is too long ends: after its last blank within the width, the
// first one past the width counting (it is not drawn), or hard at the width.
std::size_t wrapEnd(std::string_view text, std::size_t start, std::size_t width) {
    for (std::size_t at = start + width; at > start; --at)
        if (isBlank(text[at])) return at + 1;
    return start + width;
}

// Each newline is looked for once and each byte cut at most once, so that the time grows
// with the paragraph's length, not with its square.
template <typename Emit>
void forEachLine(const HelpParagraph& paragraph, std::size_t base, std::size_t width, Emit emit) {
    const std::string_view text = paragraph.text;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t newline = text.find('\n', start);
        const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
        for (;;) {
            const std::size_t cut =
                paragraph.wrap && end - start > width ? wrapEnd(text, start, width) : end;
            emit(HelpLine{base + start, withoutTrailingBlanks(text.substr(start, cut - start))});
            if (cut == end) break;  // a cut on the line's last blank still takes its newline
            start = cut;
        }
        start = newline == std::string_view::npos ? end : newline + 1;
    }
}

}  // namespace

std::vector<HelpLine> layOutTopic(const HelpTopic& topic, std::size_t width) {
    width = std::max<std::size_t>(width, 1);
    // Counted first, so that a topic of a million short lines holds one array of them, not
    // the three that growing it would pass through.
    std::size_t count = 0;
    std::size_t base = 0;
    for (const auto& paragraph : topic.paragraphs) {
        forEachLine(paragraph, base, width, [&count](const HelpLine&) { ++count; });
        base += paragraph.text.size();
    }
    std::vector<HelpLine> lines;
    lines.reserve(count);
    base = 0;
    for (const auto& paragraph : topic.paragraphs) {
        forEachLine(paragraph, base, width,
                    [&lines](const HelpLine& line) { lines.push_back(line); });
        base += paragraph.text.size();
    }
    return lines;
}

TextPlace placeOf(const std::vector<HelpLine>& lines, std::size_t offset) {
    const auto after =
        std::upper_bound(lines.begin(), lines.end(), offset,
                         [](std::size_t at, const HelpLine& line) { return at < line.offset; });
    if (after == lines.begin()) return {};
    const auto line = std::prev(after);
    return {std::size_t(line - lines.begin()), offset - line->offset};
}

std::size_t widestLine(const std::vector<HelpLine>& lines) {
    std::size_t widest = 0;
    for (const auto& line : lines) widest = std::max(widest, line.text.size());
    return widest;
}
