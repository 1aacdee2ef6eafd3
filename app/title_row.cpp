#include "app/title_row.h"

#include <algorithm>
#include <filesystem>

#include "app/fixed_label.h"
#include "data/file_state.h"
#include "data/motor_settings.h"
#include "serial/controller_holding.h"
#include "serial/holding_text.h"
#include "serial/serial_port.h"
#include "ui/visible_text.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int TICK_MS = 1000;
constexpr int MIN_ROOM = 12;  // below it the row shows nothing
// The path keeps at least this much of its end before the controller's state takes its
// brief words.
constexpr std::size_t MIN_PATH_COLUMNS = 12;
const finalcut::FString ELLIPSIS{"..."};

// The project path between fixed texts, cut to room; the end names the file, so the start
// of a long path goes.
finalcut::FString withPath(const char* projectPath, const std::string& before,
                           const std::string& after, std::size_t room) {
    finalcut::FString path = visibleText(projectPath);
    const std::size_t fixed = before.size() + after.size();
    if (fixed + finalcut::getColumnWidth(path) > room) {
        const std::size_t cut = fixed + ELLIPSIS.getLength();
        const std::size_t keep = room > cut ? room - cut : 0;
        while (!path.isEmpty() && finalcut::getColumnWidth(path) > keep)
            path = path.right(path.getLength() - 1);
        path = ELLIPSIS + path;
    }
    return finalcut::FString{before} + path + finalcut::FString{after};
}

// A notice cut at its end to room.
finalcut::FString cutToRoom(const std::string& text, std::size_t room) {
    finalcut::FString shown = visibleText(text);
    if (finalcut::getColumnWidth(shown) <= room) return shown;
    while (!shown.isEmpty() && finalcut::getColumnWidth(shown) + ELLIPSIS.getLength() > room)
        shown = shown.left(shown.getLength() - 1);
    return shown + ELLIPSIS;
}

}  // namespace

TitleRow::TitleRow(finalcut::FWidget* desktop, const Project& project,
                   const MotorSettings& settings, const ControllerHolding& holding,
                   const ControllerLink& link)
    : desktop_(desktop), project_(project), settings_(settings), holding_(holding), link_(link) {}

TitleRow::~TitleRow() = default;

void TitleRow::place(int from, int to, int row) {
    from_ = from;
    room_ = to - from + 1;
    row_ = row;
    show();
}

void TitleRow::refresh() { show(); }

void TitleRow::noteFiled(const std::string& what) {
    filed_ = what;
    told_.clear();
    filedAlone_ = false;
    filedAt_ = getCurrentTime();
    show();
}

void TitleRow::tell(const std::string& notice) {
    told_ = notice;
    filed_.clear();
    filedAlone_ = false;
    filedAt_ = getCurrentTime();
    show();
}

void TitleRow::noteProblem(const std::string& text) {
    noteFiled(text);
    filedAlone_ = true;
    show();
}

void TitleRow::dropProblem() {
    if (!filedAlone_) return;
    filed_.clear();
    filedAlone_ = false;
    show();
}

bool TitleRow::dropNoticeAfterKey() {
    if ((filed_.empty() && told_.empty()) || filedAlone_ ||
        finalcut::FKeyboard::getInstance().getKeyPressedTime() <= filedAt_)
        return false;
    filed_.clear();
    told_.clear();
    show();
    return true;
}

StartedItem TitleRow::itemStarted(bool macro, int index) const {
    // The controller runs what it holds, with the settings it took, as far as they are known.
    const std::string port = link_.portName();
    const HeldTable* held = holding_.held(port);
    const MotorSettings* sent = holding_.settings(port);
    return macro ? startedMacro(held ? held->table : project_.stepTable, sent ? *sent : settings_,
                                index)
                 : startedPosition(index);
}

void TitleRow::runStarted(bool macro, int index) {
    run_ = itemStarted(macro, index);
    runSince_ = Clock::now();
    delOwnTimers();
    // One with no estimate is over at once; a repeating macro has nothing to count.
    if (runText().empty())
        run_.reset();
    else if (!(run_->macro && run_->repeats))
        addTimer(TICK_MS);
    show();
}

void TitleRow::commandSent() {
    if (run_) endRun();
}

void TitleRow::endRun() {
    run_.reset();
    delOwnTimers();
    show();
}

void TitleRow::lend() {
    lent_ = true;
    if (label_) label_->hideNow();
    label_.reset();
}

void TitleRow::giveBack() {
    lent_ = false;
    show();
    if (label_) label_->showNow();
}

bool TitleRow::windowsMoved() const { return crossedByWindow() != crossed_; }

bool TitleRow::followWindows() {
    if (!windowsMoved()) return false;
    show();
    return true;
}

// The loop's own screen update comes only after its next wait, which lasts until the next
// tick: without this each second would show a second late.
void TitleRow::onTimer(finalcut::FTimerEvent*) {
    if (runText().empty())
        endRun();
    else
        show();
    if (label_) label_->showNow();
}

std::string TitleRow::runText() const {
    if (!run_) return "";
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - runSince_);
    return runMonitorText(*run_, elapsed.count());
}

// The one place that reads what the row tells; a notice and a run come before the state.
finalcut::FString TitleRow::currentText() const {
    const std::size_t room = std::size_t(std::max(0, room_ - 2));  // a blank at each end
    if (!told_.empty()) return visibleText(told_);
    if (!filed_.empty() && filedAlone_) return cutToRoom(filed_, room);
    // The notice names the file alone, however it was chosen; the state after it tells where.
    if (!filed_.empty()) {
        const std::string name = std::filesystem::path(project_.projectPath).filename().string();
        return withPath(name.c_str(), filed_ + " ", "", room);
    }
    if (const std::string run = runText(); !run.empty()) return finalcut::FString{run};
    return projectText(room);
}

// "new1.dat, Same time, in the controller"; the state's brief words where the full ones
// would leave too little of the path.
finalcut::FString TitleRow::projectText(std::size_t room) const {
    const std::string port = link_.portName();
    const HeldState state =
        holding_.stateOf(port, project_.stepTable, settings_.motionMode, project_.projectPath);
    std::string asOf;
    if (const HeldTable* held = holding_.held(port);
        held && state == HeldState::InTheController && held->asOf)
        asOf = " " + asOfWords(held->at, WallClock::now());
    const std::string mode = std::string(", ") + motionModeName(settings_.motionMode) + ", ";
    const std::string full = mode + heldStateWords(state, false) + asOf;
    const std::size_t pathColumns = finalcut::getColumnWidth(visibleText(project_.projectPath));
    const bool brief =
        before_.size() + full.size() + std::min(pathColumns, MIN_PATH_COLUMNS) > room;
    return withPath(project_.projectPath, before_,
                    brief ? mode + heldStateWords(state, true) + asOf : full, room);
}

void TitleRow::markOperatorMode() {
    before_ = "Operator: ";
    show();
}

// Any window but the fixed labels, its shadow included, on the row's part of the screen.
bool TitleRow::crossedByWindow() const {
    const auto* windows = finalcut::FVTerm::getWindowList();
    if (!windows) return false;
    // The row's place is the desktop's; a window's is the terminal's.
    const int row = desktop_->getTermY() - 1 + row_;
    const int from = desktop_->getTermX() - 1 + from_;
    const int to = from + room_ - 1;
    for (auto* entry : *windows) {
        auto* window = dynamic_cast<finalcut::FWidget*>(entry);
        if (!window || dynamic_cast<FixedLabel*>(window) || !window->isVisible() ||
            !window->isShown())
            continue;
        const finalcut::FRect& area = window->getTermGeometryWithShadow();
        if (area.getY1() <= row && row <= area.getY2() && area.getX1() <= to &&
            from <= area.getX2())
            return true;
    }
    return false;
}

void TitleRow::show() {
    crossed_ = crossedByWindow();
    const finalcut::FString text = room_ >= MIN_ROOM && !lent_ && !crossed_ ? currentText() : "";
    const finalcut::FString shown = text.isEmpty() ? text : " " + text + " ";
    const int width = int(finalcut::getColumnWidth(shown));
    const int x = from_ + (room_ - width) / 2;
    // A label is placed once: one of another width or place takes its place.
    if (label_ &&
        (width != int(label_->getWidth()) || label_->getX() != x || label_->getY() != row_)) {
        label_->hide();
        label_.reset();
    }
    if (shown.isEmpty()) return;
    if (!label_) {
        label_ = std::make_unique<FixedLabel>(desktop_, width);
        // Behind every dialog, so that one opening covers it before the loop hides it.
        label_->stayBehindWindows();
        label_->place(x, row_);
    }
    label_->setVisibleText(shown);
    label_->show();
}
