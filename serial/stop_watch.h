#pragma once
// The operator's Stop while the driver waits for a reply. A brake that waits behind a
// slow controller is no brake: the console installs a watcher on its terminal, and each
// exchange tells its waits where a stop byte may go out: at once, after the parameters
// the controller still reads, or at the exchange's end. The link sends the byte itself.

#include <functional>
#include <utility>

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
    // The driver has sent a stop byte for one of them, for the console's own account;
    // place: where it went out, at once or after the parameters it had to wait for.
    virtual void stopSent(StopPlace place) = 0;
};

// The link's watch on the operator's Stop: the watcher, and where the exchange now running
// lets a stop byte go out.
class StopWatch {
public:
    explicit StopWatch(std::function<void()> sendStopByte)
        : sendStopByte_(std::move(sendStopByte)) {}
    StopWatch(const StopWatch&) = delete;
    StopWatch& operator=(const StopWatch&) = delete;

    // Without a watcher no wait looks at anything but the device.
    void setWatcher(StopWatcher* watcher) { watcher_ = watcher; }

    // For the driver's waits: the descriptor to watch, -1 for none, and what to do when it
    // has input (false: watch it no more in this wait).
    int descriptor() const;
    bool takeInput();

    // Sends the Stops asked for while they had to wait for the parameters.
    void sendOwedStops();

private:
    friend class StopPlaceScope;

    void sendStop(StopPlace place);

    std::function<void()> sendStopByte_;
    StopWatcher* watcher_ = nullptr;
    bool placeSet_ = false;
    StopPlace place_ = StopPlace::Kept;
    std::function<void()> onKept_;
    int owed_ = 0;
};

// While it lives, the waits send a Stop at `place`; outside every such scope they do not
// watch the terminal. onKept runs when a Stop is kept for the exchange's end.
class StopPlaceScope {
public:
    StopPlaceScope(StopWatch& watch, StopPlace place, std::function<void()> onKept = {});
    ~StopPlaceScope();
    StopPlaceScope(const StopPlaceScope&) = delete;
    StopPlaceScope& operator=(const StopPlaceScope&) = delete;

private:
    StopWatch& watch_;
    bool outerSet_;
    StopPlace outerPlace_;
    std::function<void()> outerOnKept_;
};
