#include "help/open_help.h"

#include <new>

#include "help/help_file_cache.h"
#include "help/help_file_location.h"
#include "help/help_window.h"
#include "ui/message_box.h"
#include "ui/out_of_memory.h"

namespace {

// The context the application reports for help: no view of this program sets one.
constexpr int NO_CONTEXT = 0;

// Kept from one F1 to the next while the file stays the same.
HelpFileCache helpFileCache;

bool runHelpWindow() {
    LoadedHelp* const help = helpFileCache.load(helpFilePath());
    if (!help) {
        showError("Can't open torvan.hlp !");
        return false;
    }
    HelpWindow window(*help);
    window.run(NO_CONTEXT);
    return true;
}

}  // namespace

bool openHelp(int16_t& helpOpen) {
    if (helpOpen) return false;
    helpOpen = 1;
    bool consumed = true;
    try {
        consumed = runHelpWindow();
    } catch (const std::bad_alloc&) {
        traceOutOfMemory("the help window");  // like a window the framework refuses
    }
    helpOpen = 0;
    return consumed;
}
