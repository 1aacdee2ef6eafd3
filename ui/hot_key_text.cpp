#include "ui/hot_key_text.h"

std::string hotKeyText(const std::string& tildeText) {
    std::string out;
    bool opened = false;
    for (char c : tildeText) {
        if (c != '~') {
            out += c;
        } else if (!opened) {
            out += '&';  // the letter after the first tilde is the hot key
            opened = true;
        }
    }
    return out;
}
