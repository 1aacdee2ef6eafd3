#pragma once
// A topic cut into the lines the help window shows at a given width.

#include <cstddef>
#include <string_view>
#include <vector>

#include "help/help_topic.h"

struct HelpLine {
    std::size_t offset = 0;  // of its first byte, 0-based over the topic's paragraphs joined
    std::string_view text;   // into the topic's paragraph, without line end and trailing blanks
};

struct TextPlace {
    std::size_t line = 0;
    std::size_t column = 0;
};

// The lines show the topic's own text, which must outlive them. A line runs to the next newline or
// the end of its paragraph. A wrapped paragraph's line longer than `width` is cut after the last
// blank within the width, or at the width when it has none; unwrapped lines are never cut.
std::vector<HelpLine> layOutTopic(const HelpTopic& topic, std::size_t width);

// Where the byte at a 0-based offset of the joined text is shown.
TextPlace placeOf(const std::vector<HelpLine>& lines, std::size_t offset);

// A space or a tab: where a wrapped line may be cut, and what trims a line.
bool isBlank(char c);

std::size_t widestLine(const std::vector<HelpLine>& lines);
