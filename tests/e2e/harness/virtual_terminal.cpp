/*
 * Wraps a libvterm terminal for use in both directions. Program output goes in through feed and
 * changes the screen; keys, mouse events and answers to queries come out of libvterm through a
 * callback that gathers them in toProgram_. Nothing is sent from here: the owner must fetch those
 * bytes with takeToProgram.
 */
#include "harness/virtual_terminal.h"

#include <vterm.h>

#include <stdexcept>

#include "harness/utf8.h"

namespace e2e {

namespace {

VTermKey vtermKey(Key key) {
    switch (key) {
    case Key::Enter:
        return VTERM_KEY_ENTER;
    case Key::Tab:
        return VTERM_KEY_TAB;
    case Key::Escape:
        return VTERM_KEY_ESCAPE;
    case Key::Backspace:
        return VTERM_KEY_BACKSPACE;
    case Key::Up:
        return VTERM_KEY_UP;
    case Key::Down:
        return VTERM_KEY_DOWN;
    case Key::Left:
        return VTERM_KEY_LEFT;
    case Key::Right:
        return VTERM_KEY_RIGHT;
    case Key::Home:
        return VTERM_KEY_HOME;
    case Key::End:
        return VTERM_KEY_END;
    case Key::PageUp:
        return VTERM_KEY_PAGEUP;
    case Key::PageDown:
        return VTERM_KEY_PAGEDOWN;
    case Key::Insert:
        return VTERM_KEY_INS;
    case Key::Delete:
        return VTERM_KEY_DEL;
    default:
        // Counts from F1, so F1 gives function key 1; this needs the function keys to be
        // consecutive in Key.
        return static_cast<VTermKey>(
            VTERM_KEY_FUNCTION(1 + static_cast<int>(key) - static_cast<int>(Key::F1)));
    }
}

// A plain cast, so the values of Mod must equal libvterm's modifier bits.
VTermModifier vtermModifier(Mod mod) { return static_cast<VTermModifier>(mod); }

}  // namespace

VirtualTerminal::VirtualTerminal(int rows, int cols) : terminal_(vterm_new(rows, cols)) {
    if (!terminal_) throw std::runtime_error("libvterm could not make a terminal");
    vterm_set_utf8(terminal_, 1);
    // libvterm keeps `this` for the callback, so the object must not move while the terminal
    // lives.
    vterm_output_set_callback(terminal_, &VirtualTerminal::collect, this);
    screen_ = std::make_unique<Screen>(terminal_);
}

VirtualTerminal::~VirtualTerminal() {
    // Screen holds pointers into the terminal, so it goes before the terminal is freed.
    screen_.reset();
    vterm_free(terminal_);
}

void VirtualTerminal::collect(const char* bytes, std::size_t length, void* self) {
    static_cast<VirtualTerminal*>(self)->toProgram_.append(bytes, length);
}

void VirtualTerminal::feed(std::string_view fromProgram) {
    const std::string bytes = splitter_.pass(fromProgram);
    vterm_input_write(terminal_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(vterm_obtain_screen(terminal_));
}

void VirtualTerminal::resize(int rows, int cols) {
    vterm_set_size(terminal_, rows, cols);
    // Must follow vterm_set_size, as Screen reads the new size back from libvterm.
    screen_->sizeChanged();
}

std::string VirtualTerminal::takeToProgram() {
    std::string bytes;
    // The swap empties the queue, so each byte is handed out once.
    bytes.swap(toProgram_);
    return bytes;
}

void VirtualTerminal::press(Key key, Mod mod) {
    vterm_keyboard_key(terminal_, vtermKey(key), vtermModifier(mod));
}

void VirtualTerminal::press(char32_t character, Mod mod) {
    vterm_keyboard_unichar(terminal_, character, vtermModifier(mod));
}

void VirtualTerminal::type(std::string_view utf8) {
    for (char32_t c : decodeUtf8(utf8)) press(c, Mod::None);
}

void VirtualTerminal::mouseButton(Pos pos, MouseButton button, bool pressed) {
    // libvterm reports a button at the last position it was given, so the move comes first. It can
    // itself send a motion report if the program asked for those.
    vterm_mouse_move(terminal_, pos.row, pos.col, VTERM_MOD_NONE);
    vterm_mouse_button(terminal_, static_cast<int>(button), pressed, VTERM_MOD_NONE);
}

}  // namespace e2e
