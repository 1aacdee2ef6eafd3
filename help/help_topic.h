#pragma once
// What the help window shows: topics made of paragraphs, with cross-references into the
// paragraphs' text, and the index from help context to topic.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Stands for a space inside a reference's text, so that wrapping never splits a link.
constexpr char LINK_SPACE = '\xFF';

struct HelpParagraph {
    std::string text;  // lines of a wrapped paragraph run together; unwrapped ones keep '\n'
    bool wrap = false;
};

struct CrossRef {
    int target = -1;         // the help context it leads to; -1 leads nowhere
    std::size_t offset = 1;  // 1-based, over the topic's paragraph texts joined
    uint8_t length = 0;
};

struct HelpTopic {
    std::vector<HelpParagraph> paragraphs;
    std::vector<CrossRef> crossRefs;  // in the order Tab visits them

    std::size_t textSize() const;
};

// A topic of one unwrapped paragraph: what a lookup yields when the file has no answer.
HelpTopic messageTopic(const std::string& text);
HelpTopic noHelpTopic();

struct HelpFile {
    std::vector<HelpTopic> topics;
    std::map<int, std::size_t> index;  // help context -> topic
    HelpTopic fallback = noHelpTopic();

    const HelpTopic& topic(int context) const;
};
