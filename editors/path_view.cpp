#include "editors/path_view.h"

#include <memory>
#include <string>
#include <vector>

#include "editors/numbered_text.h"
#include "editors/path_plot.h"
#include "ui/console_dialog.h"
#include "ui/exec_dialog.h"
#include "ui/terminal_glyph.h"

namespace {

constexpr int LEGEND_WIDTH = 24;

bool showsBraille() {
    for (wchar_t c = L'\u2800'; c <= L'\u28FF'; ++c)
        if (!shows(c)) return false;
    return true;
}

PlotGlyphs terminalGlyphs() {
    switch (finalcut::FVTerm::getFOutput()->getEncoding()) {
    case finalcut::Encoding::UTF8:
        // The fonts of the Linux text console have no braille and some no half blocks.
        if (showsBraille()) return PlotGlyphs::Braille;
        return shows(L'\u2580') && shows(L'\u2584') && shows(L'\u2588') ? PlotGlyphs::HalfBlocks
                                                                        : PlotGlyphs::Ascii;
    case finalcut::Encoding::PC:
        return PlotGlyphs::HalfBlocks;
    default:  // VT100 and plain ASCII terminals have neither braille nor half blocks
        return PlotGlyphs::Ascii;
    }
}

class PlotWidget final : public finalcut::FWidget {
public:
    explicit PlotWidget(finalcut::FWidget* parent) : finalcut::FWidget(parent), plot_(0, 0) {
        unsetFocusable();
    }

    void setPlot(PathPlot plot) {
        plot_ = std::move(plot);
        setGeometry(finalcut::FPoint{2, 1},
                    finalcut::FSize{std::size_t(plot_.cols()), std::size_t(plot_.rows())}, false);
    }

private:
    void draw() override {
        const auto& theme = getColorTheme();
        for (int row = 0; row < plot_.rows(); ++row) {
            print() << finalcut::FPoint{1, row + 1};
            for (int col = 0; col < plot_.cols(); ++col) {
                const PlotCell& cell = plot_.at(col, row);
                if (cell.highlighted)
                    setColor(theme->selected_list_fg, theme->selected_list_bg);
                else if (cell.role == CellRole::Path || cell.role == CellRole::Empty)
                    setColor(theme->dialog_fg, theme->dialog_bg);
                else
                    setColor(theme->label_emphasis_fg, theme->dialog_bg);
                print() << wchar_t(cell.glyph);
            }
        }
    }

    PathPlot plot_;
};

// The terminal less the bars, a cell each side, the dialog's title row and the row of the
// labels at the bottom, which stand in front of every dialog. Taken from the terminal, so
// that it holds while a resize reaches the desktop after the dialogs.
TRect viewBounds() {
    const int width = int(finalcut::FWidget::getMainWidget()->getDesktopWidth()) - 2;
    const int height = int(finalcut::FWidget::getMainWidget()->getDesktopHeight()) - 6;
    return {0, 0, width, height};
}

class PathViewDialog final : public ConsoleDialog {
public:
    explicit PathViewDialog(const MacroPathSource& source)
        : ConsoleDialog(numberedText("Path of Macro %d", source.summary.macro + 1), viewBounds()),
          path_(tracePath(source.steps)),
          summary_(source.summary),
          glyphs_(terminalGlyphs()),
          plot_(new PlotWidget(this)) {
        summary_.bounds = boundsOf(path_);
        summary_.runTime = runTime(source.steps);
        for (const std::string& line : pathLegend(summary_, glyphs_))
            legend_.push_back(addStaticText(line, {0, 0, LEGEND_WIDTH, 1}));
        fit();
    }

private:
    // A bigger terminal gives a bigger plot, also while the view is open.
    void adjustSize() override {
        ConsoleDialog::adjustSize();
        fit();
        centre();
    }

    void fit() {
        const TRect bounds = viewBounds();
        setSize(finalcut::FSize{std::size_t(std::max(1, bounds.width())),
                                std::size_t(std::max(1, bounds.height() + 1))},
                false);
        const int legendX = bounds.width() - 2 - LEGEND_WIDTH;
        plot_->setPlot(
            drawPath(path_, legendX - 4, bounds.height() - 2, glyphs_, summary_.highlight));
        // Below 80 x 25 the desktop asks for more room; lines past the frame wait for it.
        int row = 1;
        for (auto* line : legend_) {
            line->setPos(finalcut::FPoint{legendX, row}, false);
            line->setVisible(row++ <= bounds.height() - 2);
        }
    }

    std::vector<StepPath> path_;
    PathSummary summary_;
    PlotGlyphs glyphs_;
    PlotWidget* plot_;
    std::vector<finalcut::FLabel*> legend_;
};

}  // namespace

void showPathView(const MacroPathSource& source) {
    execDialog(buildDialog([&source] { return std::make_unique<PathViewDialog>(source); }));
}
