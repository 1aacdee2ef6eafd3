#include "editors/path_view.h"

#include <memory>
#include <string>

#include "editors/numbered_text.h"
#include "editors/path_plot.h"
#include "ui/console_dialog.h"
#include "ui/exec_dialog.h"

namespace {

constexpr int LEGEND_WIDTH = 24;

PlotGlyphs terminalGlyphs() {
    switch (finalcut::FVTerm::getFOutput()->getEncoding()) {
    case finalcut::Encoding::UTF8:
        return PlotGlyphs::Braille;
    case finalcut::Encoding::PC:
        return PlotGlyphs::HalfBlocks;
    default:  // VT100 and plain ASCII terminals have neither braille nor half blocks
        return PlotGlyphs::Ascii;
    }
}

class PlotWidget final : public finalcut::FWidget {
public:
    PlotWidget(finalcut::FWidget* parent, PathPlot plot)
        : finalcut::FWidget(parent), plot_(std::move(plot)) {
        unsetFocusable();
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

std::unique_ptr<ConsoleDialog> pathViewDialog(const MacroPathSource& source) {
    return buildDialog([&source] {
        // The desktop less a cell each side, the dialog's title row and the row of the
        // labels at the bottom, which stand in front of every dialog.
        const auto* desktop = finalcut::FWidget::getMainWidget();
        const int width = int(desktop->getWidth()) - 2;
        const int height = int(desktop->getHeight()) - 4;
        auto d = std::make_unique<ConsoleDialog>(
            numberedText("Path of Macro %d", source.summary.macro + 1), TRect{0, 0, width, height});
        const std::vector<StepPath> path = tracePath(source.steps);
        PathSummary summary = source.summary;
        summary.bounds = boundsOf(path);
        summary.runTime = runTime(source.steps);
        const PlotGlyphs glyphs = terminalGlyphs();
        const int legendX = width - 2 - LEGEND_WIDTH;
        const int plotCols = legendX - 4;
        const int plotRows = height - 2;
        auto* plot =
            new PlotWidget(d.get(), drawPath(path, plotCols, plotRows, glyphs, summary.highlight));
        plot->setGeometry(finalcut::FPoint{2, 1},
                          finalcut::FSize{std::size_t(plotCols), std::size_t(plotRows)});
        int row = 1;
        for (const std::string& line : pathLegend(summary, glyphs)) {
            d->addStaticText(line, {legendX, row, legendX + LEGEND_WIDTH, row + 1});
            ++row;
        }
        return d;
    });
}

}  // namespace

void showPathView(const MacroPathSource& source) { execDialog(pathViewDialog(source)); }
