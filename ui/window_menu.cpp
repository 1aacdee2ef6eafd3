/*
 * Hides the title bar button of a given dialog, or of those dialogs that are an owner's direct
 * children.
 */
#include "ui/window_menu.h"

void withoutWindowMenu(finalcut::FDialog& window) { window.unsetTitlebarButtonVisibility(); }

void withoutWindowMenuOnBoxOf(const finalcut::FDialog& owner) {
    for (auto* child : owner.getChildren())
        if (auto* box = dynamic_cast<finalcut::FDialog*>(child)) {
            withoutWindowMenu(*box);
            box->redraw();  // the "-" it was drawn with goes
        }
}
