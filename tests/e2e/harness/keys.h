#pragma once

namespace e2e {

// Keys as an xterm sends them; the bytes come from libvterm, so they follow the
// keypad and cursor-key modes the program switched on.
enum class Key {
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Enter,
    Tab,
    Escape,
    Backspace,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
};

// Shift-Tab is Key::Tab with Mod::Shift; Alt-F is the character 'f' with Mod::Alt.
enum class Mod : unsigned { None = 0, Shift = 1, Alt = 2, Ctrl = 4 };

constexpr Mod operator|(Mod a, Mod b) {
    return static_cast<Mod>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

enum class MouseButton { Left = 1, Middle = 2, Right = 3 };

}  // namespace e2e
