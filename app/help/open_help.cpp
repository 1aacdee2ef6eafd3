#include "app/help/open_help.h"

#include <new>
#include <optional>

#include "app/help/help_file_location.h"
#include "app/help/help_file_reader.h"
#include "app/help/help_window.h"
#include "ui/message_box.h"

int16_t helpOpen = 0;

namespace {

// The context the application reports for help: no view of this program sets one.
constexpr int NO_CONTEXT = 0;

bool runHelpWindow() {
    const std::optional<HelpFile> file = readHelpFile(helpFilePath().c_str());
    if (!file) {
        showError("Can't open torvan.hlp !");
        return false;
    }
    HelpWindow window(*file);
    window.run(NO_CONTEXT);
    return true;
}

}  // namespace

bool openHelp() {
    if (helpOpen) return false;
    helpOpen = 1;
    bool consumed = true;
    try {
        consumed = runHelpWindow();
    } catch (const std::bad_alloc&) {
        // out of memory, like a window the framework refuses: nothing is shown
    }
    helpOpen = 0;
    return consumed;
}
