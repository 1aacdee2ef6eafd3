#include "help/help_layout_cache.h"

#include <algorithm>

namespace {

// A resize dragged across the screen passes many widths; a large topic's layout at each
// would be kept for nothing.
constexpr std::size_t KEPT_LAYOUTS = 4;

}  // namespace

const HelpLayout& HelpLayoutCache::of(const HelpTopic& topic, std::size_t width) {
    const auto held = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.topic == &topic && entry.width == width;
    });
    if (held != entries_.end()) {
        entries_.splice(entries_.begin(), entries_, held);
        return entries_.front().layout;
    }
    if (entries_.size() >= KEPT_LAYOUTS) entries_.pop_back();
    HelpLayout layout;
    layout.lines = layOutTopic(topic, width);
    layout.widest = widestLine(layout.lines);
    ++made_;
    entries_.push_front({&topic, width, std::move(layout)});
    return entries_.front().layout;
}
