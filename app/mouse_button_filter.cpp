#include "app/mouse_button_filter.h"

#include <cstdlib>
#include <string>

namespace {

struct Report {
    int code = -1;         // button bits as the terminal sends them
    bool release = false;  // SGR says so with its final letter
};

// "\033[M" and three bytes offset by 32
Report parseX11(std::string_view raw) {
    if (raw.size() < 6 || raw.substr(0, 3) != "\033[M") return {};
    return {static_cast<unsigned char>(raw[3]) - 32, false};
}

// "\033[<b;x;yM" for a press or motion, "...m" for a release
Report parseSgr(std::string_view raw) {
    if (raw.substr(0, 3) != "\033[<") return {};
    const std::string text(raw.substr(3));
    char* end = nullptr;
    const long code = std::strtol(text.c_str(), &end, 10);
    const auto last = text.find_first_of("Mm");
    if (end == text.c_str() || last == std::string::npos) return {};
    return {int(code), text[last] == 'm'};
}

// "\033[b;x;yM" with b offset by 32
Report parseUrxvt(std::string_view raw) {
    if (raw.substr(0, 2) != "\033[") return {};
    const std::string text(raw.substr(2));
    char* end = nullptr;
    const long code = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str()) return {};
    return {int(code) - 32, false};
}

}  // namespace

bool MouseButtonFilter::pass(Encoding encoding, std::string_view raw) {
    const Report report = encoding == Encoding::X11   ? parseX11(raw)
                          : encoding == Encoding::Sgr ? parseSgr(raw)
                                                      : parseUrxvt(raw);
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
