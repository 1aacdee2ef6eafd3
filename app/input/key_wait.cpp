// The library's own wait for a key first probes the terminal with a zero time-out and
// then waits with the descriptor set that probe has emptied, so every key sat out the
// rest of a 100 ms beat; and it waits that whole beat even while it holds the start of a
// key, so a lone ESC became the Esc key only two beats later. This wait, which replaces
// the library's as the clock does (it calls it through its procedure linkage table),
// wakes with the key, ends when the key time-out of what is held runs out or the next
// timer is due, and does not wait while the console holds input of its own: held keys
// hand on one a pass, and a timer due among them would act as if the later ones had not
// come.
//
// A pass the program asks for comes at once as well.
//
// The library also runs a pass of its loop at most every 5 ms and calls the program's hook
// between passes without pause: the loop spun through those 5 ms after every key, reading
// the clock. Here every pass is due, and the loop rests in this wait.
#include <final/final.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "app/input/keyboard_input.h"
#include "app/input/loop_pass.h"

namespace {

// The pass after a held key's time-out hands the key on before it waits: that wait must
// not hold back the screen that shows what the key did.
bool heldKeyTimedOut = false;

// The library's timers, seen as one of its objects sees them.
class TimerView final : public finalcut::FObject {
public:
    std::optional<TimeValue> firstDue() const {
        std::optional<TimeValue> first;
        if (const auto* timers = getTimerList())
            for (const auto& timer : *timers)
                if (timer.id && timer.object && (!first || timer.timeout < *first))
                    first = timer.timeout;
        return first;
    }
};

// Never freed: it may be asked until the library's last pass.
const TimerView& timerView() {
    static const TimerView* view = new TimerView;
    return *view;
}

}  // namespace

namespace finalcut {

bool FKeyboard::isKeyPressed(uInt64 blocking_time) {
    if (has_pending_input) return false;
    using std::chrono::microseconds;
    auto wait = microseconds(blocking_time);
    bool waitsForHeldKey = false;
    const auto* owner =
        dynamic_cast<const LoopPassOwner*>(finalcut::FApplication::getApplicationObject());
    if (heldKeyTimedOut || (owner && owner->passDue())) {
        wait = microseconds(0);
    } else if (fifo_offset > 0) {
        const auto heldFor =
            std::chrono::duration_cast<microseconds>(FObject::getCurrentTime() - time_keypressed);
        // Just past the time-out, or the next pass finds it not yet over.
        const auto left = microseconds(key_timeout) - heldFor + microseconds(1);
        waitsForHeldKey = left <= wait;
        wait = std::clamp(left, microseconds(0), wait);
    }
    if (const auto due = timerView().firstDue()) {
        const auto untilDue =
            std::chrono::duration_cast<microseconds>(*due - FObject::getCurrentTime());
        wait = std::clamp(untilDue, microseconds(0), wait);
    }
    // The terminal first; what else wakes the loop is served in its next pass.
    std::vector<pollfd> descriptors{{FTermios::getStdIn(), POLLIN, 0}};
    if (owner) owner->addWakeDescriptors(descriptors);
    const auto waitMs = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
    has_pending_input = poll(descriptors.data(), nfds_t(descriptors.size()), int(waitMs)) > 0 &&
                        descriptors[0].revents != 0;
    heldKeyTimedOut = waitsForHeldKey && !has_pending_input;
    return has_pending_input;
}

bool FApplication::isNextEventTimeout() { return true; }

}  // namespace finalcut
