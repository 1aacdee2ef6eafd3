#include "serial/stop_watch.h"

namespace {

StopWatcher* watcher = nullptr;
bool placeSet = false;
StopPlace place = StopPlace::Kept;
std::function<void()> onKept;
int owed = 0;

}  // namespace

void setStopWatcher(StopWatcher* w) { watcher = w; }

StopPlaceScope::StopPlaceScope(StopPlace p, std::function<void()> kept)
    : outerSet_(placeSet), outerPlace_(place), outerOnKept_(std::move(onKept)) {
    placeSet = true;
    place = p;
    onKept = std::move(kept);
}

StopPlaceScope::~StopPlaceScope() {
    placeSet = outerSet_;
    place = outerPlace_;
    onKept = std::move(outerOnKept_);
}

void sendOwedStops() {
    for (; owed > 0; --owed)
        if (watcher) watcher->sendStop(StopPlace::Owed);
}

int stopWatchDescriptor() { return watcher && placeSet ? watcher->descriptor() : -1; }

bool takeStopWatchInput() {
    if (!watcher || !placeSet) return false;
    const int stops = watcher->takeInput(place != StopPlace::Kept);
    if (stops < 0) return false;
    for (int i = 0; i < stops; ++i) {
        if (place == StopPlace::AtOnce) {
            watcher->sendStop(StopPlace::AtOnce);
        } else if (place == StopPlace::Owed) {
            ++owed;
        } else if (onKept) {
            onKept();
        }
    }
    return true;
}
