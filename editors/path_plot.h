#pragma once
// A traced macro drawn into a grid of text cells at sub-cell resolution: braille gives
// 2 x 4 dots a cell, half blocks and ASCII 1 x 2 where the terminal has no braille. The
// start, the end and every step's end point are marked, the end points numbered where
// there is room, and the cells of one chosen step flagged for highlighting.

#include <string>
#include <vector>

#include "data/macro_path.h"

enum class PlotGlyphs { Braille, HalfBlocks, Ascii };

enum class CellRole { Empty, Path, StepEnd, Start, End, Label };

struct PlotCell {
    char32_t glyph = U' ';
    CellRole role = CellRole::Empty;
    bool highlighted = false;  // a dot, mark or number of the chosen step
};

class PathPlot {
public:
    PathPlot(int cols, int rows);
    int cols() const { return cols_; }
    int rows() const { return rows_; }
    bool inside(int col, int row) const;
    PlotCell& at(int col, int row);
    const PlotCell& at(int col, int row) const;
    std::u32string rowText(int row) const;

private:
    int cols_;
    int rows_;
    std::vector<PlotCell> cells_;
};

constexpr int NO_STEP = -1;

// `highlight` is the index of the step to flag, or NO_STEP.
PathPlot drawPath(const std::vector<StepPath>& path, int cols, int rows, PlotGlyphs glyphs,
                  int highlight = NO_STEP);

// What marks a step's end point in each glyph set; the start is 'S', the end 'E'.
char32_t stepEndMark(PlotGlyphs glyphs);
