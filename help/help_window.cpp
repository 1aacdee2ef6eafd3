#include "help/help_window.h"

#include "ui/terminal_glyph.h"

namespace {

// Turbo Vision's help window bounds; FINAL CUT draws the title as a row of its own above the frame.
constexpr int WIDTH = 50;
constexpr int HEIGHT = 18;
constexpr int TITLE_ROWS = 1;
constexpr int CLOSE_ICON_AT = 2;  // "[■]", where Turbo Vision's frame has it
constexpr wchar_t CLOSE_GLYPH = L'\x25A0';
constexpr int CLOSE_ICON_WIDTH = 3;

}  // namespace

HelpWindow::HelpWindow(LoadedHelp& help)
    : finalcut::FDialog(finalcut::FString{"Help"}, finalcut::FWidget::getMainWidget()),
      viewer_(this, help),
      horizontal_(this, finalcut::Orientation::Horizontal),
      vertical_(this, finalcut::Orientation::Vertical) {
    unsetTitlebarButtonVisibility();
    setMinimizable(false);
    setResizeable(true);
    setMinimumSize(finalcut::FSize{24, 8});
    viewer_.connect(horizontal_, vertical_);
    setSize(finalcut::FSize{WIDTH, HEIGHT + TITLE_ROWS}, false);
    placeViews();
}

void HelpWindow::run(int context) {
    viewer_.showTopic(context);
    centre();
    setModal();
    viewer_.setFocus();
    exec();
    unsetModal();
}

// Centred on the whole screen, not on the desktop between the bars.
void HelpWindow::centre() {
    const auto* parent = getParentWidget();
    const int termX = (int(getDesktopWidth()) - int(getWidth())) / 2 + 1;
    const int termY = (int(getDesktopHeight()) - int(getHeight())) / 2 + 1;
    setPos(finalcut::FPoint{termX - parent->getTermX() - parent->getLeftPadding() + 1,
                            termY - parent->getTermY() - parent->getTopPadding() + 1},
           false);
}

void HelpWindow::adjustSize() {
    finalcut::FDialog::adjustSize();
    placeViews();
}

// The text area keeps two columns and a row clear of the frame on each side; the scroll
// bars lie on the right and the bottom frame.
void HelpWindow::placeViews() {
    const int width = int(getWidth());
    const int height = int(getHeight());
    viewer_.place(finalcut::FPoint{2, 1},
                  finalcut::FSize{std::size_t(width - 4), std::size_t(height - 3)});
    vertical_.setGeometry(finalcut::FPoint{width, 3}, finalcut::FSize{1, std::size_t(height - 3)},
                          false);
    horizontal_.setGeometry(finalcut::FPoint{3, height}, finalcut::FSize{std::size_t(width - 4), 1},
                            false);
}

HelpColour HelpWindow::frameColour() const {
    return isWindowActive() ? HelpColour::FrameActive : HelpColour::FramePassive;
}

// The dialog's own drawing takes the theme's colours; this window has colours of its own.
void HelpWindow::draw() {
    const HelpAttribute frame = helpAttribute(frameColour());
    setForegroundColor(frame.foreground);
    setBackgroundColor(frame.background);
    useHelpColour(*this, frameColour());
    clearArea();
    finalcut::drawBorder(this,
                         finalcut::FRect{finalcut::FPoint{1, 1 + TITLE_ROWS},
                                         finalcut::FSize{getWidth(), getHeight() - TITLE_ROWS}});
    drawTitleRow();
    // The lower right corner, where the window is resized, in the icon colour.
    useHelpColour(*this, HelpColour::FrameIcon);
    print() << finalcut::FPoint{int(getWidth()) - 1, int(getHeight())} << L'\x2500' << L'\x2518';
    drawDialogShadow();
}

void HelpWindow::drawTitleRow() {
    const int width = int(getWidth());
    const finalcut::FString title = getText();
    useHelpColour(*this, frameColour());
    print() << finalcut::FPoint{1, 1} << finalcut::FString(std::size_t(width), L' ');
    print() << finalcut::FPoint{(width - int(title.getLength())) / 2 + 1, 1} << title;
    useHelpColour(*this, HelpColour::FrameIcon);
    print() << finalcut::FPoint{CLOSE_ICON_AT, 1} << L'[' << drawable(CLOSE_GLYPH) << L']';
}

void HelpWindow::onWindowActive(finalcut::FEvent* event) {
    finalcut::FDialog::onWindowActive(event);
    if (isShown()) redraw();
}

void HelpWindow::onWindowInactive(finalcut::FEvent* event) {
    finalcut::FDialog::onWindowInactive(event);
    if (isShown()) redraw();
}

bool HelpWindow::onCloseIcon(const finalcut::FMouseEvent& event) const {
    return event.getButton() == finalcut::MouseButton::Left && event.getY() == 1 &&
           event.getX() >= CLOSE_ICON_AT && event.getX() < CLOSE_ICON_AT + CLOSE_ICON_WIDTH;
}

// The window closes when the button is let go, so that the release cannot reach what lies
// under it.
void HelpWindow::onMouseDown(finalcut::FMouseEvent* event) {
    closing_ = onCloseIcon(*event);
    if (!closing_) finalcut::FDialog::onMouseDown(event);
}

void HelpWindow::onMouseUp(finalcut::FMouseEvent* event) {
    if (closing_ && onCloseIcon(*event)) {
        closing_ = false;
        done(ResultCode::Reject);
        return;
    }
    closing_ = false;
    finalcut::FDialog::onMouseUp(event);
}
