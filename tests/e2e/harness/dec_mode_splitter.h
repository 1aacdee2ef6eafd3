#pragma once

#include <string>
#include <string_view>

namespace e2e {

// libvterm 0.1.4 applies only the first mode of a DEC private mode set or reset that
// lists several (ESC [ ? 1000 ; 1006 h), where xterm applies every one; FINAL CUT
// switches its mouse modes that way. This rewrites such a sequence into one sequence
// per mode and passes every other byte through unchanged, also when a sequence is
// split across reads.
class DecModeSplitter {
public:
    std::string pass(std::string_view bytes);

private:
    std::string pending_;  // the start of a sequence whose end has not come yet
};

}  // namespace e2e
