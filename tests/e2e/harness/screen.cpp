/*
 * Reads a libvterm screen back as cells, UTF-8 text and positions. Row, rectangle and whole-screen
 * text are all assembled from single cells, and searches run on row text that remembers the column
 * of each byte. Cursor visibility, alternate screen and mouse mode are pushed in by a callback
 * while libvterm handles input, whereas the cursor position is asked for on demand. The size is
 * cached, so sizeChanged must follow a resize of the terminal or the range checks use the old one.
 */
#include "harness/screen.h"

#include <vterm.h>

#include <algorithm>
#include <stdexcept>

#include "harness/utf8.h"

namespace e2e {

namespace {

// libvterm puts this value in the first character slot of the column that a double-width glyph
// spills into.
constexpr uint32_t kRightHalfOfWideGlyph = 0xFFFFFFFF;

Color colorOf(const VTermColor& color, bool isForeground) {
    // Tested first because a default colour also carries an ordinary indexed or RGB value, which
    // would otherwise be returned.
    if (isForeground ? VTERM_COLOR_IS_DEFAULT_FG(&color) : VTERM_COLOR_IS_DEFAULT_BG(&color))
        return Color::terminalDefault();
    if (VTERM_COLOR_IS_INDEXED(&color)) return Color::indexed(color.indexed.idx);
    return Color::rgb(color.rgb.red, color.rgb.green, color.rgb.blue);
}

MouseMode mouseModeOf(int value) {
    switch (value) {
    case VTERM_PROP_MOUSE_CLICK:
        return MouseMode::Click;
    case VTERM_PROP_MOUSE_DRAG:
        return MouseMode::Drag;
    case VTERM_PROP_MOUSE_MOVE:
        return MouseMode::Move;
    default:
        return MouseMode::None;
    }
}

}  // namespace

// A friend of Screen so that a plain C callback can write its private state; `user` is the pointer
// the constructor registers.
struct ScreenCallbacks {
    // Returning 1 lets libvterm apply the property (the alternate screen, the mouse mode).
    static int setTermProp(VTermProp prop, VTermValue* value, void* user) {
        auto* screen = static_cast<Screen*>(user);
        switch (prop) {
        case VTERM_PROP_CURSORVISIBLE:
            screen->cursorVisible_ = value->boolean;
            break;
        case VTERM_PROP_ALTSCREEN:
            screen->alternateScreen_ = value->boolean;
            break;
        case VTERM_PROP_MOUSE:
            screen->mouseMode_ = mouseModeOf(value->number);
            break;
        default:
            break;
        }
        return 1;
    }
    // The entries are matched by position: the property callback is the fourth, and the null ones
    // leave those events unhandled.
    static constexpr VTermScreenCallbacks table{nullptr, nullptr, nullptr, &setTermProp,
                                                nullptr, nullptr, nullptr, nullptr};
};

// libvterm keeps `this` as callback data, so the object must stay at its address, which is why it
// cannot be copied. The callbacks are set before the reset so that the properties it sets are seen
// here.
Screen::Screen(VTerm* terminal) : terminal_(terminal), screen_(vterm_obtain_screen(terminal)) {
    vterm_get_size(terminal_, &rows_, &cols_);
    vterm_screen_set_callbacks(screen_, &ScreenCallbacks::table, this);
    // Without this libvterm has no alternate buffer and turns down a program's request to switch
    // to it.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
}

void Screen::sizeChanged() { vterm_get_size(terminal_, &rows_, &cols_); }

void Screen::checkRow(int row) const {
    if (row < 0 || row >= rows_)
        throw std::out_of_range("row " + std::to_string(row) + " is off the " +
                                std::to_string(rows_) + "-row screen");
}

Cell Screen::cell(Pos pos) const {
    checkRow(pos.row);
    if (pos.col < 0 || pos.col >= cols_)
        throw std::out_of_range("column " + std::to_string(pos.col) + " is off the " +
                                std::to_string(cols_) + "-column screen");
    VTermScreenCell raw{};
    vterm_screen_get_cell(screen_, VTermPos{pos.row, pos.col}, &raw);

    Cell cell;
    // A cell never written reads as a space, so later columns keep their place. The right half of
    // a wide glyph stays empty, so the glyph appears once in the text.
    if (raw.chars[0] == 0) {
        cell.text = " ";
    } else if (raw.chars[0] != kRightHalfOfWideGlyph) {
        // The base character is followed by its combining marks; the count is checked too, since a
        // full array has no closing zero.
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && raw.chars[i]; ++i)
            appendUtf8(cell.text, raw.chars[i]);
    }
    cell.foreground = colorOf(raw.fg, true);
    cell.background = colorOf(raw.bg, false);
    cell.bold = raw.attrs.bold;
    cell.reverse = raw.attrs.reverse;
    cell.underline = raw.attrs.underline != VTERM_UNDERLINE_OFF;
    cell.italic = raw.attrs.italic;
    cell.blink = raw.attrs.blink;
    return cell;
}

// Records one column per byte, so that a byte offset can be turned back into a column. A two-byte
// "é" in column 0 followed by "a" gives columnOfByte 0, 0, 1.
Screen::RowText Screen::rowText(int row) const {
    checkRow(row);
    RowText line;
    for (int col = 0; col < cols_; ++col) {
        const std::string glyph = cell({row, col}).text;
        line.text += glyph;
        line.columnOfByte.insert(line.columnOfByte.end(), glyph.size(), col);
    }
    return line;
}

std::string Screen::row(int row) const { return rowText(row).text; }

std::string Screen::text() const {
    std::string all;
    for (int r = 0; r < rows_; ++r) all += row(r) + "\n";
    return all;
}

// Bottom and right are exclusive. A rectangle reaching off the screen throws from cell instead of
// being clipped.
std::string Screen::text(Rect rect) const {
    std::string all;
    for (int r = rect.top; r < rect.bottom; ++r) {
        if (r > rect.top) all += "\n";
        for (int c = rect.left; c < rect.right; ++c) all += cell({r, c}).text;
    }
    return all;
}

std::string Screen::textAt(int row, int col, int width) const {
    return text(Rect{col, row, col + width, row + 1});
}

bool Screen::contains(std::string_view text) const { return find(text).has_value(); }

bool Screen::rowContains(int row, std::string_view text) const {
    return findOnRow(row, text).has_value();
}

// Each row is searched by itself, so text that wraps onto the next row is not matched.
std::optional<Pos> Screen::find(std::string_view text) const {
    for (int r = 0; r < rows_; ++r)
        if (std::optional<Pos> at = findOnRow(r, text)) return at;
    return std::nullopt;
}

std::optional<Pos> Screen::findOnRow(int row, std::string_view text, int fromCol) const {
    const RowText line = rowText(row);
    // The columns never decrease, so a binary search finds the first byte at or right of fromCol:
    // with columns 0, 0, 1 and fromCol 1 it is byte 2.
    const auto start =
        std::lower_bound(line.columnOfByte.begin(), line.columnOfByte.end(), fromCol);
    const std::size_t at = line.text.find(text, start - line.columnOfByte.begin());
    if (at >= line.columnOfByte.size()) return std::nullopt;  // also npos
    return Pos{row, line.columnOfByte[at]};
}

Pos Screen::cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &pos);
    return {pos.row, pos.col};
}

std::string describe(MouseMode mode) {
    switch (mode) {
    case MouseMode::None:
        return "off";
    case MouseMode::Click:
        return "clicks";
    case MouseMode::Drag:
        return "clicks and drags";
    case MouseMode::Move:
        return "all motion";
    }
    return "?";
}

std::string Screen::dump() const {
    const Pos at = cursor();
    std::string out = "screen " + std::to_string(cols_) + "x" + std::to_string(rows_) +
                      (alternateScreen_ ? ", alternate screen" : ", main screen") +
                      ", cursor at row " + std::to_string(at.row) + " col " +
                      std::to_string(at.col) + (cursorVisible_ ? "" : " (hidden)") +
                      ", mouse reporting " + describe(mouseMode_) + "\n";
    std::string tens = "    ", units = "    ";
    for (int c = 0; c < cols_; ++c) {
        // The tens digit appears at every tenth column and wraps at 100: column 20 shows 2, column
        // 110 shows 1.
        tens += c % 10 == 0 ? static_cast<char>('0' + c / 10 % 10) : ' ';
        units += static_cast<char>('0' + c % 10);
    }
    out += tens + "\n" + units + "\n";
    for (int r = 0; r < rows_; ++r) {
        std::string number = std::to_string(r);
        // Row numbers are right-aligned to three places, which with the bar matches the ruler's
        // four blanks. The min keeps the unsigned subtraction from wrapping on longer numbers.
        out += std::string(3 - std::min<std::size_t>(3, number.size()), ' ') + number + "|" +
               row(r) + "|\n";
    }
    return out;
}

}  // namespace e2e
