#include "app/escape_alt.h"

#include <final/final.h>

#include <cstdlib>

#include "os/crash_release.h"

namespace {

// The library renames TERM after its detection (TERM=vt100 in an xterm that answers its
// colour query becomes xterm-256color), and an xterm names itself to its children.
bool xtermFound() {
    const finalcut::FString& detected = finalcut::FTermDetection::getInstance().getTermType();
    if (detected.left(5) == "xterm") return true;
    const char* version = std::getenv("XTERM_VERSION");
    return version && *version;
}

}  // namespace

EscapeBeforeAlt::EscapeBeforeAlt() {
    const bool libraryAsked =
        finalcut::FTermData::getInstance().isTermType(finalcut::FTermType::xterm);
    if (!libraryAsked && xtermFound()) {
        // The library's own request, which saves the setting first.
        finalcut::FTermXTerminal::getInstance().metaSendsESC(true);
        asked_ = true;
    }
    os::giveBackAltModeOnCrash(libraryAsked || asked_);
}

EscapeBeforeAlt::~EscapeBeforeAlt() {
    os::giveBackAltModeOnCrash(false);
    if (asked_) finalcut::FTermXTerminal::getInstance().metaSendsESC(false);
}
