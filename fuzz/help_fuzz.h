#pragma once
// A help file of either form: every topic lays out at the widths a window may have, every
// line of it lies inside the topic's text, and every reference can be placed on a line.

#include <string_view>

#include "fuzz/fuzz_support.h"
#include "help/help_compiled_form.h"
#include "help/help_file_reader.h"
#include "help/help_layout.h"

inline void checkTopic(const HelpTopic& topic) {
    const std::size_t size = topic.textSize();
    for (const CrossRef& link : topic.crossRefs)
        require(link.offset >= 1 && link.offset - 1 + link.length <= size,
                "a reference lies inside its topic's text");
    for (const std::size_t width : {1, 7, 46}) {
        const std::vector<HelpLine> lines = layOutTopic(topic, width);
        std::size_t last = 0;
        for (const HelpLine& line : lines) {
            require(line.offset >= last && line.offset + line.text.size() <= size,
                    "lines follow each other inside the text");
            last = line.offset;
        }
        for (const CrossRef& link : topic.crossRefs) {
            const TextPlace at = placeOf(lines, link.offset - 1);
            require(lines.empty() || at.line < lines.size(), "a reference is on a line");
        }
    }
}

inline int fuzzHelpFile(std::string_view bytes) {
    const HelpFile file = parseHelpFile(bytes);
    for (const HelpTopic& topic : file.topics) checkTopic(topic);
    checkTopic(file.fallback);
    for (const auto& [context, topic] : file.index)
        require(topic < file.topics.size(), "the index leads to a topic");
    return 0;
}
