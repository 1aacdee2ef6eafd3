/*
 * Answers lookups from help context to topic and builds the one-paragraph topics used as messages.
 */
#include "help/help_topic.h"

std::size_t HelpTopic::textSize() const {
    std::size_t size = 0;
    for (const auto& paragraph : paragraphs) size += paragraph.text.size();
    return size;
}

HelpTopic messageTopic(const std::string& text) {
    HelpTopic topic;
    topic.paragraphs.push_back({text, false});
    return topic;
}

HelpTopic noHelpTopic() { return messageTopic("\n No help available in this context."); }

// The reference points into this file and must not outlive it.
const HelpTopic& HelpFile::topic(int context) const {
    const auto entry = index.find(context);
    if (entry == index.end() || entry->second >= topics.size()) return fallback;
    return topics[entry->second];
}
