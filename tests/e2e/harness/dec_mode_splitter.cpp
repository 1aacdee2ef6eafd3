/*
 * Scans terminal output for private mode sequences and splits those that list several modes. Each
 * call to pass() puts the bytes held back by the previous call in front of the new ones, copies or
 * rewrites what is complete, and keeps an unfinished sequence at the end for the next call. Chunks
 * must therefore arrive in stream order through the same object.
 */
#include "harness/dec_mode_splitter.h"

#include <algorithm>

namespace e2e {

namespace {

constexpr char ESCAPE = '\x1b';
// A sequence longer than this is not a mode list; it passes through as it is.
constexpr std::size_t LONGEST_MODE_LIST = 64;

bool isParameterByte(char c) { return (c >= '0' && c <= '9') || c == ';'; }

std::string splitModes(std::string_view modes, char final) {
    std::string out;
    std::size_t start = 0;
    // For "1000;1006" start goes 0, 5, 10 and the loop ends past size 9, giving two sequences.
    // Empty entries, as in "1;;2", produce nothing.
    while (start <= modes.size()) {
        std::size_t end = modes.find(';', start);
        if (end == std::string_view::npos) end = modes.size();
        if (end > start) {
            out += "\x1b[?";
            out += modes.substr(start, end - start);
            out += final;
        }
        start = end + 1;
    }
    return out;
}

}  // namespace

std::string DecModeSplitter::pass(std::string_view bytes) {
    std::string data = pending_;
    data += bytes;
    pending_.clear();

    std::string out;
    std::size_t i = 0;
    while (i < data.size()) {
        const std::size_t escape = data.find(ESCAPE, i);
        if (escape == std::string::npos) {
            out.append(data, i, std::string::npos);
            break;
        }
        out.append(data, i, escape - i);
        i = escape;

        const std::string_view introducer = "\x1b[?";
        const std::size_t available = std::min(data.size() - i, introducer.size());
        // Only the bytes at hand are compared, so a lone ESC at the end of the data still counts
        // as a possible start.
        if (data.compare(i, available, introducer, 0, available) != 0) {
            out += ESCAPE;
            ++i;
            continue;
        }
        if (available < introducer.size()) {
            pending_ = data.substr(i);
            break;
        }
        std::size_t end = i + introducer.size();
        while (end < data.size() && isParameterByte(data[end])) ++end;
        if (end == data.size()) {
            // The length includes the three introducer bytes. Up to 64 bytes are held back; a
            // longer unfinished run is let go, which keeps pending_ bounded.
            if (end - i <= LONGEST_MODE_LIST) {
                pending_ = data.substr(i);
                break;
            }
            out.append(data, i, std::string::npos);
            break;
        }
        const std::string_view modes(data.data() + i + introducer.size(),
                                     end - i - introducer.size());
        const char final = data[end];
        if ((final == 'h' || final == 'l') && modes.find(';') != std::string_view::npos)
            out += splitModes(modes, final);
        else
            out.append(data, i, end + 1 - i);
        i = end + 1;
    }
    return out;
}

}  // namespace e2e
