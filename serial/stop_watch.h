#pragma once
// The operator's Stop while the driver waits for a reply. A brake that waits behind a
// slow controller is no brake: the console installs a watcher on its terminal, and each
// exchange says for its waits where in it a stop byte may go out.

#include <functional>

enum class StopPlace {
    AtOnce,  // the controller expects a new command: the Stop goes out as it is asked for
    Owed,    // the controller still reads parameters: the Stop follows them (sendOwedStops)
    Kept,    // the line carries data: the Stop waits for the exchange's end, as a key
};

struct StopWatcher {
    virtual ~StopWatcher() = default;
    virtual int descriptor() const = 0;
    // Takes what the descriptor has, to be handled after the exchange in its order, and
    // returns how many Stops were in it: when takeStops, they are the driver's to send and
    // count as sent; otherwise they stay among the input. -1: nothing more can be taken
    // during this wait.
    virtual int takeInput(bool takeStops) = 0;
    // One stop byte, with the console's own account of it; place: where it went out, at
    // once or after the parameters it had to wait for.
    virtual void sendStop(StopPlace place) = 0;
};

// Without a watcher no wait looks at anything but the device.
void setStopWatcher(StopWatcher* watcher);

// Sets the place of the waits within its life; outside any, the waits watch nothing.
// onKept runs when a Stop is kept for later.
class StopPlaceScope {
public:
    explicit StopPlaceScope(StopPlace place, std::function<void()> onKept = {});
    ~StopPlaceScope();
    StopPlaceScope(const StopPlaceScope&) = delete;
    StopPlaceScope& operator=(const StopPlaceScope&) = delete;

private:
    bool outerSet_;
    StopPlace outerPlace_;
    std::function<void()> outerOnKept_;
};

// Sends the Stops asked for while they had to wait for the parameters.
void sendOwedStops();

// For the driver's waits: the descriptor to watch, -1 for none, and what to do when it
// has input (false: watch it no more in this wait).
int stopWatchDescriptor();
bool takeStopWatchInput();
