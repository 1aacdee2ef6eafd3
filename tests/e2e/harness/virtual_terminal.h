#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "harness/cell.h"
#include "harness/dec_mode_splitter.h"
#include "harness/keys.h"
#include "harness/screen.h"

namespace e2e {

// An xterm-like terminal in memory (libvterm): it draws what the program writes and
// produces what the terminal sends back, both the answers to the program's queries
// and the keys and mouse events typed on it.
class VirtualTerminal {
public:
    VirtualTerminal(int rows, int cols);
    ~VirtualTerminal();
    VirtualTerminal(const VirtualTerminal&) = delete;
    VirtualTerminal& operator=(const VirtualTerminal&) = delete;

    void feed(std::string_view fromProgram);
    // Everything the terminal has sent since the last call.
    std::string takeToProgram();

    void press(Key key, Mod mod);
    void press(char32_t character, Mod mod);
    void type(std::string_view utf8);
    // Only produces bytes when the program has switched mouse reporting on.
    void mouseButton(Pos pos, MouseButton button, bool pressed);

    void resize(int rows, int cols);

    const Screen& screen() const { return *screen_; }

private:
    static void collect(const char* bytes, std::size_t length, void* self);

    VTerm* terminal_;
    std::unique_ptr<Screen> screen_;
    DecModeSplitter splitter_;
    std::string toProgram_;
};

}  // namespace e2e
