#include "manual/move_dialog.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "manual/move_commands.h"
#include "os/joystick.h"
#include "os/wire.h"
#include "serial/serial_port.h"
#include "ui/commands.h"
#include "ui/out_of_memory.h"

namespace {

// While a stick is there, or a move or a counter waits: often enough for a stick held off
// centre to jog smoothly and for a key's move to follow at once.
constexpr int POLL_MS = 40;
// Otherwise only a stick plugged in is looked for, and the device layer looks at most
// once a second: ticking twice as often finds it within about a second.
constexpr int LOOK_MS = 500;

struct Multiplier {
    int16_t value;
    const char* name;
    int command;
    finalcut::FKey key;  // 1, 2 and 3 choose 1x, 10x and 100x
};

constexpr Multiplier MULTIPLIERS[] = {
    {1, "1x", cmMul1, finalcut::FKey('1')},
    {10, "10x", cmMul10, finalcut::FKey('2')},
    {100, "100x", cmMul100, finalcut::FKey('3')},
};

// The arrows move like the buttons they point to, beside the keypad keys operators know:
// Home, End, Page Down and Del.
constexpr std::pair<finalcut::FKey, JogAction> JOG_KEYS[] = {
    {finalcut::FKey::Home, JogAction::YPlus},      {finalcut::FKey::Up, JogAction::YPlus},
    {finalcut::FKey::End, JogAction::YMinus},      {finalcut::FKey::Down, JogAction::YMinus},
    {finalcut::FKey::Page_down, JogAction::XPlus}, {finalcut::FKey::Right, JogAction::XPlus},
    {finalcut::FKey::Del_char, JogAction::XMinus}, {finalcut::FKey::Left, JogAction::XMinus},
};

std::string countText(int32_t count) {
    char text[16];
    std::snprintf(text, sizeof text, "%6ld", long(count));
    return text;
}

const Multiplier& multiplierOf(int16_t value) {
    for (const Multiplier& multiplier : MULTIPLIERS)
        if (multiplier.value == value) return multiplier;
    return MULTIPLIERS[0];
}

}  // namespace

TMoveDialog::TMoveDialog(JogMoves& moves, os::Joystick& joystick)
    : ConsoleDialog("Move", TRect{0, 2, 40, 20}),
      moves_(moves),
      joystick_(joystick),
      queue_(moves),
      stick_(moves) {
    keepArrowKeys();
    addButton("~U~p", {15, 2, 25, 4}, cmMoveUp);
    addButton("~L~eft", {5, 4, 15, 6}, cmMoveLeft);
    addButton("~R~ight", {25, 4, 35, 6}, cmMoveRight);
    addButton("~D~own", {15, 6, 25, 8}, cmMoveDown);
    addButton("~N~ull", {25, 10, 35, 12}, cmMoveNull);
    const TRect multiplierPlaces[] = {{5, 13, 14, 15}, {15, 13, 24, 15}, {25, 13, 35, 15}};
    finalcut::FButton* multiplierButtons[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const Multiplier& multiplier = MULTIPLIERS[i];
        multiplierButtons[i] = addButton(multiplier.name, multiplierPlaces[i], multiplier.command);
        addKeyAction(multiplier.key, [this, &multiplier] { setMultiplier(multiplier.value); });
    }
    addButton("~C~ancel", {25, 15, 35, 17}, cmMoveCancel);
    addStaticText("Step X:", {6, 9, 14, 10});
    addStaticText("Step Y:", {6, 10, 14, 11});
    addStaticText("Step multiplier:", {6, 12, 24, 13});
    // The counters stand where the poll puts them from its first pass on.
    countXText_ = addStaticText(countText(moves_.moveCountX), {16, 9, 22, 10});
    countYText_ = addStaticText(countText(moves_.moveCountY), {16, 10, 22, 11});
    multiplierText_ = addStaticText(multiplierOf(moves_.moveMultiplier).name, {24, 12, 30, 13});
    // Enter or Space on a freshly opened console keeps the multiplier instead of moving.
    multiplierButtons[&multiplierOf(moves_.moveMultiplier) - MULTIPLIERS]->setFocus();
    for (const auto& [key, action] : JOG_KEYS)
        addKeyAction(key, [this, action = action] { jog(action); });
    pace();
}

TMoveDialog::~TMoveDialog() { delTimer(timer_); }

void TMoveDialog::handleCommand(int command) {
    switch (command) {
    case cmMoveCancel:
        leave();
        break;
    case cmMoveLeft:
        jog(JogAction::XMinus);
        break;
    case cmMoveRight:
        jog(JogAction::XPlus);
        break;
    case cmMoveUp:
        jog(JogAction::YPlus);
        break;
    case cmMoveDown:
        jog(JogAction::YMinus);
        break;
    case cmMoveNull:
        moves_.moveCountX = 0;
        moves_.moveCountY = 0;
        countersStale_ = true;
        pace();
        break;
    default:  // the multipliers; Go position 0, Stop and Quit do nothing here
        for (const Multiplier& multiplier : MULTIPLIERS)
            if (command == multiplier.command) setMultiplier(multiplier.value);
        break;
    }
}

void TMoveDialog::onKeyPress(finalcut::FKeyEvent* event) {
    if (event->key() == finalcut::FKey::Escape) {
        event->accept();
        leave();
        return;
    }
    ConsoleDialog::onKeyPress(event);
}

void TMoveDialog::onTimer(finalcut::FTimerEvent*) {
    // Under the help window the console rests: a stick held off centre must not jog the
    // axes while the operator reads.
    if (!closed_ && isWindowActive()) poll();
    pace();
}

void TMoveDialog::jog(JogAction action) {
    queue_.request(action);
    countersStale_ = true;
    pace();
}

void TMoveDialog::leave() {
    if (closed_) return;
    closed_ = true;  // no move may follow the controller leaving manual mode
    moves_.link().sendByte(DEV_LEAVE_MANUAL);
    endModal(cmCancel);
}

void TMoveDialog::poll() {
    queue_.sendPending();
    int16_t x = 0;
    int16_t y = 0;
    joystick_.readJoystick(x, y);
    for (const JogAction action : stick_.pass(joystickActions(x, y))) moves_.performJog(action);
    showCounters();
    bool first = false;
    bool second = false;
    joystick_.readJoystickButtons(first, second);
    moves_.sendButton(0, first, DEV_BUTTON_1);
    moves_.sendButton(1, second, DEV_BUTTON_2);
}

void TMoveDialog::pace() {
    const bool busy = joystick_.joystickOpen() || queue_.waiting() || countersStale_;
    const int interval = busy ? POLL_MS : LOOK_MS;
    if (interval == interval_) return;
    if (timer_) delTimer(timer_);
    timer_ = addTimer(interval);
    interval_ = interval;
}

void TMoveDialog::showCounters() {
    countersStale_ = false;
    for (auto [label, count] :
         {std::pair{countXText_, moves_.moveCountX}, std::pair{countYText_, moves_.moveCountY}}) {
        const finalcut::FString text{countText(count)};
        if (label->getText() != text) {
            label->setText(text);
            label->redraw();
        }
    }
}

void TMoveDialog::setMultiplier(int16_t multiplier) {
    moves_.moveMultiplier = multiplier;
    multiplierText_->setText(multiplierOf(multiplier).name);
    multiplierText_->redraw();
}

void directMove(JogMoves& moves, os::Joystick& joystick) {
    const auto console =
        buildOrTrace([&moves, &joystick] { return std::make_unique<TMoveDialog>(moves, joystick); },
                     "the direct-move console");
    if (console) console->run();
}
