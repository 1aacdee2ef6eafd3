/*
 * Carries the operator's Stop to the controller during a wait: takeInput() asks the watcher how
 * many Stops came and, by the place the innermost scope has set, sends them, counts them as owed
 * or reports them kept. Outside a scope nothing is watched.
 */
#include "serial/stop_watch.h"

void StopWatch::sendStop(StopPlace place) {
    sendStopByte_();
    if (watcher_) watcher_->stopSent(place);
}

void StopWatch::sendOwedStops() {
    for (; owed_ > 0; --owed_)
        if (watcher_) sendStop(StopPlace::Owed);
}

int StopWatch::descriptor() const { return watcher_ && placeSet_ ? watcher_->descriptor() : -1; }

bool StopWatch::takeInput() {
    if (!watcher_ || !placeSet_) return false;
    const int stops = watcher_->takeInput(place_ != StopPlace::Kept);
    if (stops < 0) return false;
    for (int i = 0; i < stops; ++i) {
        if (place_ == StopPlace::AtOnce) {
            sendStop(StopPlace::AtOnce);
        } else if (place_ == StopPlace::Owed) {
            ++owed_;
        } else if (onKept_) {
            onKept_();
        }
    }
    return true;
}

StopPlaceScope::StopPlaceScope(StopWatch& watch, StopPlace place, std::function<void()> onKept)
    : watch_(watch),
      outerSet_(watch.placeSet_),
      outerPlace_(watch.place_),
      outerOnKept_(std::move(watch.onKept_)) {
    watch_.placeSet_ = true;
    watch_.place_ = place;
    watch_.onKept_ = std::move(onKept);
}

// Scopes must end innermost first, since each puts back what it found; owed_ is left alone, so
// Stops still owed outlive the scope.
StopPlaceScope::~StopPlaceScope() {
    watch_.placeSet_ = outerSet_;
    watch_.place_ = outerPlace_;
    watch_.onKept_ = std::move(outerOnKept_);
}
