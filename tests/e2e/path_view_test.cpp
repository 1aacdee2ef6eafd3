// F7 in the macro editor: the path view over the list and over the step dialogs, in both
// motion modes, read off the screen; it sends nothing and stores nothing.
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/editor_console.h"

namespace e2e {
namespace {

// One step of a macro, relative to where the step before it ended. The speeds reach the project
// file only in different-time mode.
struct Move {
    int x;
    int y;
    int speedX = 1;
    int speedY = 1;
};

// A project of the mode with one macro written and every other entry at its start values.
std::string projectWith(bool differentTime, int macro, const std::vector<Move>& moves) {
    std::string text = differentTime ? "QuendarisTorvan_2\r\n" : "QuendarisTorvan_1\r\n";
    for (int entry = 0; entry < 510; ++entry) {
        Move move{0, 0};
        const int step = entry - macro * 50;
        // Entries outside the written macro keep the zero move. A macro may have at most 50 moves,
        // since further ones would land in the entries of the next.
        if (step >= 0 && step < int(moves.size())) move = moves[std::size_t(step)];
        if (differentTime)
            text += std::to_string(move.x) + " " + std::to_string(move.speedX) + " " +
                    std::to_string(move.y) + " " + std::to_string(move.speedY) + " 0 0\r\n";
        else
            text += std::to_string(move.x) + " " + std::to_string(move.y) + " 0 0\r\n";
    }
    // The written macro gets its number of moves as its length; the others get 1.
    for (int m = 0; m < 10; ++m)
        text += std::to_string(m == macro ? int(moves.size()) : 1) + "\r\n";
    return text;
}

// The corners are (0,0), (100,0), (100,100) and (0,100), and the last step returns to the start.
// Step 3 is therefore the top side.
const std::vector<Move> kSquare{{100, 0}, {0, 100}, {-100, 0}, {0, -100}};
// X is done after a quarter of Y's time: the first step bends, then runs straight up.
const std::vector<Move> kKnee{{100, 50, 1, 4}, {-100, 0, 2, 2}};

bool isBraille(const std::string& cell) {
    // The braille patterns U+2800 to U+28FF are three bytes in UTF-8: 0xE2, then 0xA0 to 0xA3,
    // then the rest. The mask drops the two low bits of the second byte, so all four values match.
    return cell.size() == 3 && cell[0] == '\xE2' && (cell[1] & 0xFC) == 0xA0;
}

// The plot as it stands on the screen: left of the legend, inside the view's frame.
struct PlotReading {
    // Empty when the mark is not on the screen, as E is when the path ends under S.
    std::optional<Pos> start, end;
    std::vector<Pos> dots;                         // cells with at least one dot of the path
    int top = 0, left = 0, bottom = 0, right = 0;  // where the dots and marks lie

    // Both edges belong to the plot, hence the one added: columns 5 to 8 are four cells.
    int widthInCells() const { return right - left + 1; }
    int heightInCells() const { return bottom - top + 1; }
    // Counts cells, not single braille dots; a cell taken by a mark or a step number is not among
    // them.
    int dotsInColumn(int col) const {
        int count = 0;
        for (const Pos& p : dots) count += p.col == col;
        return count;
    }
    int dotsInRow(int row) const {
        int count = 0;
        for (const Pos& p : dots) count += p.row == row;
        return count;
    }
};

// A test writes a project file, loads it through the menu and opens the path view over the macro
// list or a step dialog. readPlot() turns the drawn path into positions that can be compared, and
// leaveUnchanged() ends a test by showing that nothing was sent or changed.
class PathView : public EditorConsoleTest {
protected:
    // The files have to be in place before the program starts and loads them. The first screen is
    // dismissed, the project loaded from the File menu, and the macro list left open for the test.
    // The macro is counted from 0 here, while the screen and openView() count from 1.
    void startWith(bool differentTime, int macro, const std::vector<Move>& moves,
                   Environment environment = {}, int rows = 25, int cols = 80) {
        if (differentTime) workDir.write("torvan.stp", kDifferentTimeSettings);
        workDir.write(differentTime ? "new2.dat" : "new1.dat",
                      projectWith(differentTime, macro, moves));
        startConsole(std::move(environment), {}, rows, cols);
        ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
        console->press(Key::Escape);
        ASSERT_TRUE(console->waitForTextGone("Save settings data to file"));
        chooseMenuItem("File", "Load data from last edited file");
        console->settle();
        // A project that could not be loaded would show here, before a test draws conclusions from
        // the plot.
        ASSERT_FALSE(screen().contains("Error")) << screen().dump();
        chooseMenuItem("Config", "Macro programs settings");
        ASSERT_TRUE(console->waitForText("Macro 10"));
    }

    void openView(int macro) {
        // A failed ASSERT in a helper returns from that helper only, so the next one checks for it
        // and does not press keys into an unknown screen.
        if (HasFatalFailure()) return;
        console->press(Key::F7);
        ASSERT_TRUE(console->waitForText(numbered("Path of Macro %d", macro)));
        ASSERT_TRUE(console->waitForText("Esc closes"));
    }

    // The text names the window below the view; waiting for it makes sure the next keys go to that
    // window.
    void closeView(const std::string& underneath) {
        if (HasFatalFailure()) return;
        console->press(Key::Escape);
        ASSERT_TRUE(console->waitForTextGone("Esc closes"));
        ASSERT_TRUE(console->waitForText(underneath));
    }

    PlotReading readPlot() const {
        PlotReading plot;
        const auto title = screen().find("Path of Macro");
        const auto legend = screen().find("Steps:");
        if (!title || !legend) {
            ADD_FAILURE() << "no path view\n" << screen().dump();
            return plot;
        }
        // Top and left start beyond the last cell and bottom and right at 0, so the first cell
        // found sets all four. With an empty plot they stay the wrong way round and the height
        // comes out below one.
        plot.top = screen().rows();
        plot.left = screen().cols();
        // The bounds leave out the title, the frame and the legend, whose letters could otherwise
        // be taken for the S and E marks.
        for (int row = title->row + 2; row < screen().rows() - 3; ++row)
            for (int col = 2; col < legend->col - 1; ++col) {
                const std::string cell = screen().cell({row, col}).text;
                // The excluded bytes are U+2800, the braille pattern without any dot, which is
                // only background.
                const bool dot = isBraille(cell) && cell != "\xE2\xA0\x80";
                if (cell == "S") plot.start = Pos{row, col};
                if (cell == "E") plot.end = Pos{row, col};
                if (dot) plot.dots.push_back({row, col});
                // Marks widen the extent as well as dots do, because a mark covers the path in its
                // cell: a corner under S would otherwise be missing from the width and height.
                if (dot || cell == "S" || cell == "E" || cell == "\u2022") {
                    plot.top = std::min(plot.top, row);
                    plot.bottom = std::max(plot.bottom, row);
                    plot.left = std::min(plot.left, col);
                    plot.right = std::max(plot.right, col);
                }
            }
        return plot;
    }

    // Nothing went to the controller, and Quit has nothing to save.
    void leaveUnchanged() {
        if (HasFatalFailure()) return;
        EXPECT_TRUE(receivedExactly({}));
        console->press(Key::F10);
        // F10 must lead straight to the exit; a question about saving would keep the program
        // running. The caller has to close the view and the editor first.
        EXPECT_TRUE(console->exitsWith(0)) << "Quit asked to save\n" << screen().dump();
    }
};

TEST_F(PathView, FromTheListASameTimeSquareWithItsExtentAndEstimate) {
    startWith(false, 1, kSquare);
    console->press(Key::Down);  // Macro 2
    ASSERT_TRUE(rowChosen(" Macro  2", 10));
    // Kept from before the view opens, so the comparison shows that the view leaves the last row
    // alone.
    const std::string statusLine = screen().row(screen().rows() - 1);
    openView(2);
    EXPECT_EQ(screen().row(screen().rows() - 1), statusLine) << "the status line stays as it is";
    // The run time follows from the path: four sides of 100 units at 200 us each are 400 * 0.2 =
    // 80 ms.
    for (const char* line : {"Macro 2, Same time", "Steps: 4", "X: 0..100", "Y: 0..100",
                             "Run time: 80.0 ms", "an estimate from the", "settings, not measured"})
        EXPECT_TRUE(screen().contains(line)) << line << "\n" << screen().dump();
    const PlotReading plot = readPlot();
    ASSERT_TRUE(plot.start) << screen().dump();
    EXPECT_FALSE(plot.end) << "the square ends where it starts, under S";
    EXPECT_EQ(plot.start->row, plot.bottom) << "Y upwards: the start is at the bottom left";
    EXPECT_EQ(plot.start->col, plot.left);
    // Braille dots are square: a square is twice as many cells wide as high.
    EXPECT_NEAR(plot.widthInCells(), 2 * plot.heightInCells(), 2) << screen().dump();
    for (const char* number : {"1", "2", "3", "4"})
        EXPECT_TRUE(screen().contains(number)) << number;

    closeView("Macro 10");
    EXPECT_TRUE(rowChosen(" Macro  2", 10)) << "the list is as it was";
    // Closes the macro list, as leaveUnchanged() presses F10 at the top level.
    console->press('c', Mod::Alt);
    ASSERT_TRUE(console->waitForTextGone("Macro 10"));
    leaveUnchanged();
}

TEST_F(PathView, F7ElsewhereDoesNothing) {
    startWith(false, 0, kSquare);
    console->press('c', Mod::Alt);
    ASSERT_TRUE(console->waitForTextGone("Macro 10"));
    // The whole screen is kept and compared at the end, so any trace left by the two F7 presses
    // would show.
    const std::string before = screen().text();
    console->press(Key::F7);  // at the top level
    chooseMenuItem("Config", "Programmable positions settings");
    ASSERT_TRUE(console->waitForText("Position 10"));
    console->press(Key::F7);  // in the stored-positions list
    // That nothing opens cannot be waited for; the pause gives a view time to appear before the
    // screen is searched.
    console->settle();
    EXPECT_FALSE(screen().contains("Path of Macro")) << screen().dump();
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Position 10"));
    EXPECT_EQ(screen().text(), before);
    leaveUnchanged();
}

TEST_F(PathView, FromTheStepDialogTheEditedStepIsHighlightedAndTypedValuesShow) {
    startWith(false, 0, kSquare);
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForText("Position 1"));
    console->press('g', Mod::Alt);
    ASSERT_TRUE(console->waitForText("Goto position:"));
    console->type("3");
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForText("Position 3"));
    openView(1);
    EXPECT_TRUE(screen().contains("Step 3 highlighted")) << screen().dump();
    // The legend's background is the plain one; a path cell with another background belongs to the
    // highlighted step.
    const Cell legendCell = screen().cell(*screen().find("Steps:"));
    const PlotReading plot = readPlot();
    ASSERT_FALSE(plot.dots.empty()) << screen().dump();
    int highlighted = 0;
    for (const Pos& p : plot.dots) {
        if (screen().cell(p).background == legendCell.background) continue;
        ++highlighted;
        // One row below the top is allowed, so a highlighted cell at the corner does not fail the
        // test.
        EXPECT_LE(p.row, plot.top + 1) << "step 3 is the top side, at " << p;
    }
    EXPECT_GT(highlighted, 10) << screen().dump();
    closeView("Position 3");

    // Typed, not stored: step 3 goes back to the start instead.
    typeInto('x', "-100");
    typeInto('y', "-100");
    openView(1);
    EXPECT_TRUE(screen().contains("as typed, not stored")) << screen().dump();
    // Steps 1 and 2 lead to (100,100). The typed step goes back to (0,0), and step 4 then goes
    // down to (0,-100), so Y now spans -100 to 100.
    EXPECT_TRUE(screen().contains("Y: -100..100")) << screen().dump();
    closeView("Position 3");
    EXPECT_TRUE(screen().contains("  -100")) << "what was typed is still there\n"
                                             << screen().dump();
    console->press(Key::Escape);  // leaves the editor without storing
    ASSERT_TRUE(console->waitForTextGone("Position X:"));
    leaveUnchanged();
}

TEST_F(PathView, DifferentTimeStepsBendWhereTheQuickerAxisIsDone) {
    startWith(true, 0, kKnee);
    openView(1);
    // The slower axis sets a step's time: step 1 takes the larger of 100 * 1 and 50 * 4, step 2
    // takes 100 * 2. Together that is 400 units, or 80 ms.
    for (const char* line : {"Macro 1, Different time", "Steps: 2", "X: 0..100", "Y: 0..50",
                             "Run time: 80.0 ms"})  // 200 + 200 units of 200 us
        EXPECT_TRUE(screen().contains(line)) << line << "\n" << screen().dump();
    const PlotReading plot = readPlot();
    ASSERT_TRUE(plot.start && plot.end) << screen().dump();
    EXPECT_EQ(plot.start->row, plot.bottom);
    EXPECT_EQ(plot.end->row, plot.top) << "step 2 runs back along the top";
    // Step 1 ends at (100,50) and step 2 goes back by 100 in X alone, so the end lies straight
    // above the start.
    EXPECT_EQ(plot.end->col, plot.start->col);
    // Straight up from the knee at half the height: a straight step would have crossed
    // the right column in a row or two.
    EXPECT_GE(plot.dotsInColumn(plot.right) + plot.dotsInColumn(plot.right - 1),
              plot.heightInCells() / 2 - 1)
        << screen().dump();
    closeView("Macro 10");

    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForText("Speed X:"));
    openView(1);
    EXPECT_TRUE(screen().contains("Step 1 highlighted")) << screen().dump();
    // The dialog is open but its fields are untouched, so the view must show the stored step
    // without the note about typed values.
    EXPECT_FALSE(screen().contains("as typed")) << "nothing was typed";
    closeView("Speed X:");
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Speed X:"));
    leaveUnchanged();
}

TEST_F(PathView, ASameTimeDiagonalIsOneStraightLine) {
    // A single step with both axes moving. X is the longer one and sets the time: 1500 * 0.2 ms =
    // 300 ms.
    startWith(false, 0, {{1500, 700}});
    openView(1);
    for (const char* line : {"Macro 1, Same time", "X: 0..1500", "Y: 0..700",
                             "Run time: 300.0 ms"})  // the longer axis at the step speed
        EXPECT_TRUE(screen().contains(line)) << line << "\n" << screen().dump();
    const PlotReading plot = readPlot();
    ASSERT_TRUE(plot.start && plot.end) << screen().dump();
    EXPECT_EQ(plot.start->row, plot.bottom);
    EXPECT_EQ(plot.end->row, plot.top);
    // A bend where Y is done would run along the top for half the width.
    EXPECT_LT(plot.dotsInRow(plot.top), plot.widthInCells() / 4) << screen().dump();
    closeView("Macro 10");
    console->press('c', Mod::Alt);
    ASSERT_TRUE(console->waitForTextGone("Macro 10"));
    leaveUnchanged();
}

TEST_F(PathView, ABiggerTerminalGetsABiggerPlot) {
    // 40 rows are 15 more than the usual 25, so the square should grow from 17 rows to about 32;
    // the limit of 30 leaves room for rounding.
    startWith(false, 0, kSquare, {}, 40, 120);
    openView(1);
    const PlotReading big = readPlot();
    // At 80 x 25 the square is 17 rows high; here the view has 15 rows more.
    EXPECT_GE(big.heightInCells(), 30) << screen().dump();
    EXPECT_NEAR(big.widthInCells(), 2 * big.heightInCells(), 2);
}

TEST_F(PathView, AnOpenViewFollowsTheTerminalSize) {
    startWith(false, 0, kSquare);
    openView(1);
    const int small = readPlot().heightInCells();
    console->resize(40, 120);
    // The redraw comes some time after the resize, so the plot is read again until it has grown.
    // Of the 15 rows gained, 12 are enough.
    ASSERT_TRUE(console->waitUntil("the plot grown",
                                   [this, small](const Screen& s) {
                                       return s.cols() == 120 &&
                                              readPlot().heightInCells() >= small + 12;
                                   }))
        << "from " << small << " rows";
    const PlotReading big = readPlot();
    EXPECT_NEAR(big.widthInCells(), 2 * big.heightInCells(), 2);
    const auto title = screen().find("Path of Macro 1");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->row, 2) << "still centred\n" << screen().dump();
    closeView("Macro 10");
}

TEST_F(PathView, WithoutBrailleThePlotFallsBackToAscii) {
    startWith(false, 0, kSquare, {{"LANG", "C"}});
    openView(1);
    const PlotReading plot = readPlot();
    // readPlot() collects only braille cells as dots, so the list must be empty here, while S is
    // still found.
    EXPECT_TRUE(plot.dots.empty()) << "no braille\n" << screen().dump();
    ASSERT_TRUE(plot.start) << screen().dump();
    EXPECT_TRUE(screen().contains("o step end, numbered")) << screen().dump();
    // The bottom side as ASCII dots, from S to the end of step 1.
    const std::string bottom = screen().row(plot.start->row);
    // The square's first side runs to the right from the bottom left corner, so S is followed by
    // the dots of step 1 on the same row.
    EXPECT_NE(bottom.find("S.........."), std::string::npos) << screen().dump();
}

}  // namespace
}  // namespace e2e
