/*
 * Finds where a terminal's reply ends in the bytes received so far, and rebuilds a secondary
 * attributes reply from its three numbers; neither function keeps state.
 */
#include "app/input/terminal_answer.h"

#include <cstdio>

std::optional<std::string> answerBeforeAttributes(std::string_view received) {
    // Searches from the end, so the last ESC [ ? decides: "ab" followed by ESC [?1;2c gives "ab".
    const std::size_t start = received.rfind("\x1b[?");
    if (start == std::string_view::npos) return std::nullopt;
    for (std::size_t i = start + 3; i < received.size(); ++i) {
        const char c = received[i];
        if (c == 'c') return std::string(received.substr(0, start));
        if ((c < '0' || c > '9') && c != ';') return std::nullopt;  // not the attributes
    }
    return std::nullopt;
}

std::string secondaryAttributes(std::string_view answer) {
    const std::string text(answer);
    int type{};
    int version{};
    int options{};
    if (std::sscanf(text.c_str(), "\x1b[>%10d;%10d;%10dc", &type, &version, &options) != 3)
        return {};
    return "\x1b[>" + std::to_string(type) + ";" + std::to_string(version) + ";" +
           std::to_string(options) + "c";
}
