#include "app/input/mouse_button_filter.h"

#include <cstdlib>
#include <string>

namespace {

// "b;x;y" and the final letter; the button code first, offset by codeOffset.
MouseReport parseNumbers(const std::string& text, int codeOffset, bool finalNeeded) {
    char* end = nullptr;
    const long code = std::strtol(text.c_str(), &end, 10);
    const auto last = text.find_first_of("Mm");
    if (end == text.c_str() || (finalNeeded && last == std::string::npos)) return {};
    MouseReport report{int(code) - codeOffset, last != std::string::npos && text[last] == 'm'};
    if (*end == ';') report.x = int(std::strtol(end + 1, &end, 10));
    if (*end == ';') report.y = int(std::strtol(end + 1, &end, 10));
    return report;
}

}  // namespace

std::optional<MouseEncoding> mouseEncodingOf(std::string_view raw) {
    if (raw.size() == 6 && raw.substr(0, 3) == "\033[M") return MouseEncoding::X11;
    if (raw.size() < 9 || raw.substr(0, 2) != "\033[") return std::nullopt;
    const char last = raw.back();
    if (raw[2] == '<' && (last == 'M' || last == 'm')) return MouseEncoding::Sgr;
    // As the library tells them from keys such as "\033[15~".
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (digit(raw[2]) && raw[2] != '0' && digit(raw[3]) && last == 'M') return MouseEncoding::Urxvt;
    return std::nullopt;
}

MouseReport parseMouseReport(MouseEncoding encoding, std::string_view raw) {
    switch (encoding) {
    case MouseEncoding::X11:  // "\033[M" and three bytes offset by 32
        if (raw.size() < 6 || raw.substr(0, 3) != "\033[M") return {};
        return {static_cast<unsigned char>(raw[3]) - 32, false,
                static_cast<unsigned char>(raw[4]) - 32, static_cast<unsigned char>(raw[5]) - 32};
    case MouseEncoding::Sgr:  // "\033[<b;x;yM" for a press or motion, "...m" for a release
        if (raw.substr(0, 3) != "\033[<") return {};
        return parseNumbers(std::string(raw.substr(3)), 0, true);
    case MouseEncoding::Urxvt:  // "\033[b;x;yM" with b offset by 32
        break;
    }
    if (raw.substr(0, 2) != "\033[") return {};
    MouseReport report = parseNumbers(std::string(raw.substr(2)), 32, false);
    report.release = false;
    return report;
}

bool isLeftPress(const MouseReport& report) {
    return report.code >= 0 && !report.release && (report.code & (64 | 32 | 3)) == 0;
}

bool isRelease(MouseEncoding encoding, const MouseReport& report) {
    if (report.code < 0 || (report.code & 64)) return false;
    return encoding == MouseEncoding::Sgr ? report.release : (report.code & 3) == 3;
}

bool MouseButtonFilter::pass(Encoding encoding, std::string_view raw) {
    const MouseReport report = parseMouseReport(encoding, raw);
    if (report.code < 0) return true;   // not understood: the library decides
    if (report.code & 64) return true;  // the wheel is no button press

    const bool motion = report.code & 32;
    const unsigned bits = report.code & 3;
    if (bits == 3 && encoding != Encoding::Sgr) {
        // These encodings do not say which button went up: all of them did.
        const bool wasLeftOnly = held_ == Left;
        held_ = 0;
        return wasLeftOnly;
    }
    const unsigned button = bits == 0 ? Left : bits == 1 ? Middle : Right;
    if (motion) return button == Left && held_ == Left;
    if (report.release) {
        held_ &= ~button;
        return button == Left;
    }
    const bool othersDown = held_ & ~button;
    held_ |= button;
    return button == Left && !othersDown;
}
