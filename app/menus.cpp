#include "app/menus.h"

#include "app/app_commands.h"
#include "ui/commands.h"
#include "ui/hot_key_text.h"

namespace {

using finalcut::FKey;

struct StatusKey {
    FKey key;
    const char* text;  // the key name is drawn in front of it
    int command;
};

// The keys that act everywhere: the status line shows them, the key filter and the menu
// items they stand beside take them from here.
constexpr StatusKey statusKeys[] = {
    {FKey::F1, "Help", cmHelp},       {FKey::F2, "Pos.0", cmGoZero},
    {FKey::F3, "Move", cmDirectMove}, {FKey::F4, "St.pos.", cmRunPosition},
    {FKey::F5, "Macros", cmRunMacro}, {FKey::F6, "Stop", cmStop},
    {FKey::F10, "Quit", cmQuitApp},
};

FKey statusKeyOf(int command) {
    for (const auto& status : statusKeys)
        if (status.command == command) return status.key;
    return FKey::None;
}

struct Item {
    const char* text;  // trailing blanks set the width of the drop-down
    int command;       // 0: a separator line
};

struct SubMenu {
    const char* title;
    std::initializer_list<Item> items;
    bool greets = false;  // opened at start-up
};

const SubMenu menus[] = {
    {"~H~elp", {{"Help    ", cmHelp}, {"About...     ", cmAbout}}},
    {"~F~ile",
     {{"Load data from last edited file   ", cmLoadLast},
      {"Load settings data from file    ", cmLoadProject},
      {"Save settings data to file      ", cmSaveProject}},
     true},
    {"~S~tep motor control",
     {{"Go position 0    ", cmGoZero},
      {"Direct move   ", cmDirectMove},
      {"Stored positions  ", cmRunPosition},
      {"Stored macros   ", cmRunMacro},
      {"Stop move  ", cmStop}}},
    {"~C~onfig  ",
     {{"Macro programs settings     ", cmEditMacros},
      {"Programmable positions settings    ", cmEditPositions},
      {"Send settings data to control panel   ", cmDownload},
      {"", 0},
      {"Select serial port     ", cmSelectPort},
      {"", 0},
      {"Motor control setup     ", cmMotorSetup}}},
    {"~Q~uit", {{"Quit     ", cmQuitApp}}},
};

}  // namespace

ConsoleMenus::ConsoleMenus(finalcut::FWidget* parent, const CommandSink& command) : bar_(parent) {
    for (const auto& menu : menus) {
        auto* submenu = &menus_.emplace_back(finalcut::FString{hotKeyText(menu.title)}, &bar_);
        if (menu.greets) file_ = submenu;
        for (const auto& item : menu.items) {
            finalcut::FString text{item.text};
            const FKey key = statusKeyOf(item.command);
            auto* entry = key == FKey::None
                              ? new finalcut::FMenuItem(std::move(text), submenu)
                              : new finalcut::FMenuItem(key, std::move(text), submenu);
            if (item.command == 0) {
                entry->setSeparator();
                continue;
            }
            const int cm = item.command;
            entry->addCallback("clicked", [command, cm] { command(cm); });
        }
    }
    statusLine_ = new finalcut::FStatusBar(parent);
    // The library keeps mouse events from windows behind a modal dialog, menus excepted; the
    // status line is live in every state, so its clicks act in dialogs as its keys do.
    statusLine_->setFlags().menu_widget = true;
    for (const auto& status : statusKeys) {
        auto* key =
            new finalcut::FStatusKey(status.key, finalcut::FString{status.text}, statusLine_);
        const int cm = status.command;
        key->addCallback("activate", [command, cm] { command(cm); });
    }
}

int ConsoleMenus::statusCommandAt(int column, int row) const {
    if (row != statusLine_->getTermY()) return 0;
    // Laid out as the status line draws its keys: " F1-Help" and a separator.
    int x = 1;
    for (const auto& status : statusKeys) {
        const auto name = finalcut::FVTerm::getFOutput()->getKeyName(status.key);
        const int end = x + int(finalcut::getColumnWidth(name)) +
                        int(finalcut::getColumnWidth(finalcut::FString{status.text})) + 1;
        if (column >= x && column <= end) return status.command;
        x = end + 2;
    }
    return 0;
}

int statusKeyCommand(finalcut::FKey key) {
    for (const auto& status : statusKeys)
        if (status.key == key) return status.command;
    return 0;
}
