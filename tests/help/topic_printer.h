#pragma once
// Comparisons and readable failure output for the help model.

#include <ostream>
#include <string>

#include "help/help_topic.h"

inline bool operator==(const HelpParagraph& a, const HelpParagraph& b) {
    return a.text == b.text && a.wrap == b.wrap;
}
inline bool operator==(const CrossRef& a, const CrossRef& b) {
    return a.target == b.target && a.offset == b.offset && a.length == b.length;
}

// Control bytes and the link space spelt out, so that a failure shows what differs.
inline std::string visible(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == LINK_SPACE)
            out += "\\xFF";
        else
            out += c;
    }
    return out;
}

inline void PrintTo(const HelpParagraph& p, std::ostream* out) {
    *out << (p.wrap ? "wrapped \"" : "unwrapped \"") << visible(p.text) << "\"";
}
inline void PrintTo(const CrossRef& r, std::ostream* out) {
    *out << "{to " << r.target << " at " << r.offset << " length " << int(r.length) << "}";
}
