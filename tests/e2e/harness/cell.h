#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace e2e {

struct Pos {
    int row = 0;
    int col = 0;
    bool operator==(const Pos& other) const { return row == other.row && col == other.col; }
    bool operator!=(const Pos& other) const { return !(*this == other); }
};

inline std::ostream& operator<<(std::ostream& out, const Pos& pos) {
    return out << "(row " << pos.row << ", col " << pos.col << ")";
}

// Cells from (left, top) up to but not including (right, bottom), as the
// framework's rectangles count.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A terminal colour as the program set it: the terminal's default, an index into
// the 256-colour palette, or direct RGB.
struct Color {
    enum class Kind { Default, Indexed, Rgb };
    Kind kind = Kind::Default;
    std::uint8_t index = 0;
    std::uint8_t red = 0, green = 0, blue = 0;

    static Color terminalDefault() { return {}; }
    static Color indexed(std::uint8_t index) { return {Kind::Indexed, index, 0, 0, 0}; }
    static Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return {Kind::Rgb, 0, r, g, b};
    }

    bool operator==(const Color& other) const;
    bool operator!=(const Color& other) const { return !(*this == other); }
    std::string describe() const;
};

inline std::ostream& operator<<(std::ostream& out, const Color& color) {
    return out << color.describe();
}

struct Cell {
    std::string text;  // UTF-8; a blank cell is " ", the right half of a wide glyph ""
    Color foreground;
    Color background;
    bool bold = false;
    bool reverse = false;
    bool underline = false;
    bool italic = false;
    bool blink = false;
};

}  // namespace e2e
