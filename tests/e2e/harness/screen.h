#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "harness/cell.h"

typedef struct VTerm VTerm;
typedef struct VTermScreen VTermScreen;

namespace e2e {

enum class MouseMode { None, Click, Drag, Move };

// What the terminal shows, read as text: rows are UTF-8 strings one cell per
// character (the shade stays U+2593, box drawing stays box drawing), always the full
// width, blanks included. Positions are 0-based.
class Screen {
public:
    explicit Screen(VTerm* terminal);
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    // Takes the terminal's size again after it has changed.
    void sizeChanged();

    // Throws std::out_of_range for a position off the screen.
    Cell cell(Pos pos) const;
    std::string row(int row) const;
    std::string text() const;           // every row, each ended by '\n'
    std::string text(Rect rect) const;  // rows of the rectangle joined by '\n'
    std::string textAt(int row, int col, int width) const;

    bool contains(std::string_view text) const;
    bool rowContains(int row, std::string_view text) const;
    // The cell where the first occurrence starts, searching row by row. An empty text
    // is never found.
    std::optional<Pos> find(std::string_view text) const;
    // The first occurrence on one row that starts at `fromCol` or right of it.
    std::optional<Pos> findOnRow(int row, std::string_view text, int fromCol = 0) const;

    Pos cursor() const;
    bool cursorVisible() const { return cursorVisible_; }
    bool alternateScreen() const { return alternateScreen_; }
    MouseMode mouseMode() const { return mouseMode_; }

    // The screen with a column ruler and row numbers, and the terminal state.
    std::string dump() const;

private:
    struct RowText {
        std::string text;
        std::vector<int> columnOfByte;
    };
    RowText rowText(int row) const;
    void checkRow(int row) const;

    friend struct ScreenCallbacks;

    VTerm* terminal_;
    VTermScreen* screen_;
    int rows_ = 0;
    int cols_ = 0;
    bool cursorVisible_ = true;
    bool alternateScreen_ = false;
    MouseMode mouseMode_ = MouseMode::None;
};

std::string describe(MouseMode mode);

}  // namespace e2e
