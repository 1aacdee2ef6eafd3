#pragma once
// The layouts of the topics shown lately, one per topic and width: opening the window
// again, or coming back to a width, costs no second pass over a large topic.

#include <cstddef>
#include <list>
#include <vector>

#include "help/help_layout.h"
#include "help/help_topic.h"

struct HelpLayout {
    std::vector<HelpLine> lines;
    std::size_t widest = 0;  // of lines
};

class HelpLayoutCache {
public:
    // The topic, which must outlive the cache, laid out at `width`; laid out only when
    // it is not held yet. The answer stays valid until the next call.
    const HelpLayout& of(const HelpTopic& topic, std::size_t width);

    // How many layouts were made since the cache was built.
    std::size_t made() const { return made_; }

private:
    struct Entry {
        const HelpTopic* topic;
        std::size_t width;
        HelpLayout layout;
    };
    std::list<Entry> entries_;  // the latest used first
    std::size_t made_ = 0;
};
