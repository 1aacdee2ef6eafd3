/*
 * Draws a traced path into a grid of character cells in two stages. Lines are first gathered as
 * dot bits on a canvas finer than the grid and painted into the cells in one pass; marks and
 * numbers are then written straight into the cells. The order matters: painting later would
 * overwrite the marks, and a number finds its place by looking for cells whose role is still
 * Empty.
 */
#include "editors/path_plot.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Serves both as the dots a cell holds and as a cell's column and row, which is what cellOf
// returns.
struct CellDots {
    int x;
    int y;
};

CellDots dotsPerCell(PlotGlyphs glyphs) {
    return glyphs == PlotGlyphs::Braille ? CellDots{2, 4} : CellDots{1, 2};
}

// The bit of a dot within its braille cell: dots 1-2-3 and 7 down the left column, 4-5-6
// and 8 down the right.
uint8_t brailleBit(int dx, int dy) {
    static const uint8_t bits[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};
    return bits[dx][dy];
}

// Braille characters are laid out by bit mask, so dots 0x01 and 0x08 together give U+2809. In the
// other sets bit 0 is the upper half and bit 1 the lower, so 3 picks the full block or the colon.
char32_t cellGlyph(PlotGlyphs glyphs, uint8_t dots) {
    if (glyphs == PlotGlyphs::Braille) return char32_t(0x2800 + dots);
    static const char32_t halfBlocks[4] = {U' ', U'\u2580', U'\u2584', U'\u2588'};
    static const char32_t ascii[4] = {U' ', U'\'', U'.', U':'};
    return (glyphs == PlotGlyphs::HalfBlocks ? halfBlocks : ascii)[dots & 3];
}

// The dots of a plot, each remembering the cell it falls in.
class DotCanvas {
public:
    // Keeps one byte per cell, a bit for each dot, and a reference to the plot, which must outlive
    // the canvas.
    DotCanvas(PathPlot& plot, PlotGlyphs glyphs)
        : plot_(plot),
          glyphs_(glyphs),
          per_(dotsPerCell(glyphs)),
          dots_(std::size_t(plot.cols() * plot.rows()), 0) {}

    int widthDots() const { return plot_.cols() * per_.x; }
    int heightDots() const { return plot_.rows() * per_.y; }

    void line(DotPoint from, DotPoint to, bool highlighted) {
        // Bresenham: every dot between the two, both ends included.
        const int dx = std::abs(to.x - from.x), sx = from.x < to.x ? 1 : -1;
        // Kept negative so that a single error term can serve both axes.
        const int dy = -std::abs(to.y - from.y), sy = from.y < to.y ? 1 : -1;
        int error = dx + dy;
        for (DotPoint p = from;;) {
            set(p, highlighted);
            if (p == to) break;
            // Taken once before either update, so both tests see the same error and one pass can
            // move diagonally. From (0,0) to (3,1) the dots are (0,0), (1,0), (2,1) and (3,1).
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                p.x += sx;
            }
            if (twice <= dx) {
                error += dx;
                p.y += sy;
            }
        }
    }

    // The cell a dot falls in, as (col, row).
    CellDots cellOf(DotPoint p) const { return {p.x / per_.x, p.y / per_.y}; }

    void paint() {
        for (int row = 0; row < plot_.rows(); ++row)
            for (int col = 0; col < plot_.cols(); ++col) {
                const uint8_t dots =
                    dots_[std::size_t(row) * std::size_t(plot_.cols()) + std::size_t(col)];
                // A cell without dots keeps the role Empty, which leaves it open to a number
                // later.
                if (!dots) continue;
                PlotCell& cell = plot_.at(col, row);
                cell.glyph = cellGlyph(glyphs_, dots);
                cell.role = CellRole::Path;
            }
    }

private:
    void set(DotPoint p, bool highlighted) {
        const CellDots cell = cellOf(p);
        if (!plot_.inside(cell.x, cell.y)) return;
        const int dx = p.x % per_.x, dy = p.y % per_.y;
        // Outside braille a cell is one dot wide, so the row alone picks the bit: 1 for the upper
        // dot, 2 for the lower.
        const uint8_t bit = glyphs_ == PlotGlyphs::Braille ? brailleBit(dx, dy) : uint8_t(1 << dy);
        // Added to the bits already there, so lines that cross or meet in a cell all show.
        dots_[std::size_t(cell.y) * std::size_t(plot_.cols()) + std::size_t(cell.x)] |= bit;
        // Goes straight to the plot and is only ever raised, so a later line of another step
        // through the same cell leaves it set.
        if (highlighted) plot_.at(cell.x, cell.y).highlighted = true;
    }

    PathPlot& plot_;
    PlotGlyphs glyphs_;
    CellDots per_;
    std::vector<uint8_t> dots_;
};

// The last mark on a cell decides its glyph and role, while a highlight from an earlier line or
// mark stays.
void mark(PathPlot& plot, CellDots cell, char32_t glyph, CellRole role, bool highlighted) {
    if (!plot.inside(cell.x, cell.y)) return;
    PlotCell& c = plot.at(cell.x, cell.y);
    c.glyph = glyph;
    c.role = role;
    c.highlighted = c.highlighted || highlighted;
}

// A step's number beside its end point, in the first place with room: right, left,
// above, below. Numbers never cover the path, a mark or another number.
void number(PathPlot& plot, CellDots end, int step, bool highlighted) {
    // Steps count from 0 inside and from 1 on screen. Index 9 becomes "10", two cells long, so its
    // left place starts at end.x - 2 and stops just short of the mark.
    const std::string text = std::to_string(step + 1);
    const int length = int(text.size());
    const CellDots places[] = {
        {end.x + 1, end.y}, {end.x - length, end.y}, {end.x, end.y - 1}, {end.x, end.y + 1}};
    for (const CellDots& at : places) {
        bool free = true;
        for (int i = 0; i < length && free; ++i)
            free = plot.inside(at.x + i, at.y) && plot.at(at.x + i, at.y).role == CellRole::Empty;
        // The whole number must fit; when all four places fail, the step stays without one.
        if (!free) continue;
        for (int i = 0; i < length; ++i)
            mark(plot, {at.x + i, at.y}, char32_t(text[std::size_t(i)]), CellRole::Label,
                 highlighted);
        return;
    }
}

}  // namespace

// A negative size, as a very small terminal may ask for, becomes an empty grid.
PathPlot::PathPlot(int cols, int rows)
    : cols_(cols > 0 ? cols : 0), rows_(rows > 0 ? rows : 0), cells_(std::size_t(cols_ * rows_)) {}

bool PathPlot::inside(int col, int row) const {
    return col >= 0 && row >= 0 && col < cols_ && row < rows_;
}

// Cells lie row by row. Nothing is checked here, so the caller must keep to the range that
// inside() accepts.
PlotCell& PathPlot::at(int col, int row) {
    return cells_[std::size_t(row) * std::size_t(cols_) + std::size_t(col)];
}

const PlotCell& PathPlot::at(int col, int row) const {
    return cells_[std::size_t(row) * std::size_t(cols_) + std::size_t(col)];
}

std::u32string PathPlot::rowText(int row) const {
    std::u32string text;
    for (int col = 0; col < cols_; ++col) text += at(col, row).glyph;
    return text;
}

char32_t stepEndMark(PlotGlyphs glyphs) { return glyphs == PlotGlyphs::Braille ? U'\u2022' : U'o'; }

PathPlot drawPath(const std::vector<StepPath>& path, int cols, int rows, PlotGlyphs glyphs,
                  int highlight) {
    PathPlot plot(cols, rows);
    DotCanvas canvas(plot, glyphs);
    // Scaled to dots, not cells, so that the path uses the finer resolution.
    const PlotScale scale(boundsOf(path), canvas.widthDots(), canvas.heightDots());
    for (std::size_t i = 0; i < path.size(); ++i) {
        const StepPath& step = path[i];
        // NO_STEP is -1 and matches no index, so nothing is flagged.
        const bool chosen = int(i) == highlight;
        const DotPoint end = scale.toDots(step.end);
        if (step.bends) {
            const DotPoint knee = scale.toDots(step.knee);
            canvas.line(scale.toDots(step.start), knee, chosen);
            canvas.line(knee, end, chosen);
        } else {
            canvas.line(scale.toDots(step.start), end, chosen);
        }
    }
    canvas.paint();
    auto cellOf = [&](PathPoint p) { return canvas.cellOf(scale.toDots(p)); };
    for (std::size_t i = 0; i < path.size(); ++i)
        mark(plot, cellOf(path[i].end), stepEndMark(glyphs), CellRole::StepEnd,
             int(i) == highlight);
    // Written after the step marks so that 'E' replaces the last one. 'S' follows and wins if the
    // path ends in the start's cell; it is drawn even for an empty path.
    if (!path.empty()) mark(plot, cellOf(path.back().end), U'E', CellRole::End, false);
    mark(plot, cellOf(PathPoint{}), U'S', CellRole::Start, false);
    // The chosen step's number first, so that it always finds a place when there is one.
    if (highlight >= 0 && highlight < int(path.size()))
        number(plot, cellOf(path[std::size_t(highlight)].end), highlight, true);
    // Goes in path order, so where room is short the earlier steps get their numbers.
    for (std::size_t i = 0; i < path.size(); ++i)
        if (int(i) != highlight) number(plot, cellOf(path[i].end), int(i), false);
    return plot;
}
