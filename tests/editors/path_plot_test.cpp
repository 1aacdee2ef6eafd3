// The path drawn into text cells: the dots of each glyph set, the marks of start, end and
// step ends, the numbers beside them, and the cells of the highlighted step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editors/path_plot.h"

namespace {

std::vector<StepPath> square() {
    return tracePath({{100, 0, 1, 1, 0}, {0, 100, 1, 1, 0}, {-100, 0, 1, 1, 0}});
}

struct LineCase {
    PlotGlyphs glyphs;
    std::u32string row;
};

TEST(PathPlot, AStraightStepInEachGlyphSet) {
    // 10 steps across 5 cells: the line runs through the middle dots of a one-row plot.
    const std::vector<StepPath> path = tracePath({{10, 0, 1, 1, 0}});
    const LineCase cases[] = {
        {PlotGlyphs::Braille, U"S\u2824\u2824\u2824E"},  // dots 3 and 6
        {PlotGlyphs::HalfBlocks, U"S\u2584\u2584\u2584E"},
        {PlotGlyphs::Ascii, U"S...E"},
    };
    for (const LineCase& c : cases) {
        const PathPlot plot = drawPath(path, 5, 1, c.glyphs);
        EXPECT_EQ(plot.rowText(0), c.row) << int(c.glyphs);
    }
}

TEST(PathPlot, BrailleCellsTakeTheirDotsByColumnAndRow) {
    // 7 steps up over 12 dot rows, centred on dot column 3: the right column of cell 1.
    const PathPlot plot = drawPath(tracePath({{0, 7, 1, 1, 0}}), 3, 3, PlotGlyphs::Braille);
    EXPECT_EQ(plot.rowText(0), U" E1") << "the end, numbered on its right";
    EXPECT_EQ(plot.rowText(1), U" \u28B8 ") << "dots 4, 5, 6 and 8";
    EXPECT_EQ(plot.rowText(2), U" S ");
}

TEST(PathPlot, StartEndAndEveryStepEndAreMarkedAndNumbered) {
    const PathPlot plot = drawPath(square(), 20, 8, PlotGlyphs::Ascii);
    int starts = 0, ends = 0, stepEnds = 0;
    std::u32string labels;
    for (int row = 0; row < plot.rows(); ++row)
        for (int col = 0; col < plot.cols(); ++col) {
            const PlotCell& cell = plot.at(col, row);
            starts += cell.role == CellRole::Start;
            ends += cell.role == CellRole::End;
            stepEnds += cell.role == CellRole::StepEnd;
            if (cell.role == CellRole::Label) labels += cell.glyph;
        }
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(stepEnds, 2) << "the last step's end is the end mark";
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, U"123");
    // Y upwards: the start at the bottom left, step 1 ends bottom right, step 3 top left.
    EXPECT_EQ(plot.at(2, 7).glyph, U'S');
    EXPECT_EQ(plot.at(17, 7).glyph, U'o');
    EXPECT_EQ(plot.at(2, 0).glyph, U'E');
    EXPECT_EQ(plot.rowText(7).substr(2, 17), U"S..............o1") << "no number on the path";
}

TEST(PathPlot, EveryNumberStandsBesideAMark) {
    const std::vector<StepPath> path = square();
    for (const PlotGlyphs glyphs : {PlotGlyphs::Braille, PlotGlyphs::Ascii}) {
        const PathPlot plot = drawPath(path, 20, 8, glyphs);
        auto marked = [&plot](int col, int row) {
            if (!plot.inside(col, row)) return false;
            const CellRole role = plot.at(col, row).role;
            return role == CellRole::StepEnd || role == CellRole::Start || role == CellRole::End;
        };
        for (int row = 0; row < plot.rows(); ++row)
            for (int col = 0; col < plot.cols(); ++col) {
                if (plot.at(col, row).role != CellRole::Label) continue;
                EXPECT_TRUE(marked(col - 1, row) || marked(col + 1, row) || marked(col, row - 1) ||
                            marked(col, row + 1))
                    << "number at " << col << "/" << row;
            }
    }
}

TEST(PathPlot, OnlyTheHighlightedStepsCellsAreFlagged) {
    // Step 2 is the right side of the square.
    const PathPlot plot = drawPath(square(), 20, 8, PlotGlyphs::Braille, 1);
    int flagged = 0;
    for (int row = 0; row < plot.rows(); ++row)
        for (int col = 0; col < plot.cols(); ++col) {
            const PlotCell& cell = plot.at(col, row);
            if (!cell.highlighted) continue;
            ++flagged;
            const bool rightSide = col == 17;
            const bool itsNumber = cell.role == CellRole::Label && cell.glyph == U'2';
            EXPECT_TRUE(rightSide || itsNumber) << col << "/" << row;
        }
    EXPECT_EQ(flagged, 8 + 1) << "eight rows of the side and its number";
}

TEST(PathPlot, AnEmptyMacroIsItsStartInTheMiddle) {
    const PathPlot plot = drawPath({}, 9, 5, PlotGlyphs::Braille);
    for (int row = 0; row < plot.rows(); ++row)
        EXPECT_EQ(plot.rowText(row), row == 2 ? U"    S    " : U"         ");
}

}  // namespace
