#include "app/menus.h"

#include <array>
#include <string>

#include "app/commands.h"
#include "app/ui/hot_key_text.h"

namespace {

using finalcut::FKey;

struct Item {
    const char* text;     // trailing blanks set the width of the drop-down
    FKey key;             // FKey::None: no key text
    int command;          // 0: a separator line
};

struct SubMenu {
    const char* title;
    std::initializer_list<Item> items;
};

const SubMenu menus[] = {
    {"~H~elp", {{"Help    ", FKey::F1, cmHelp}, {"About...     ", FKey::None, cmAbout}}},
    {"~F~ile",
     {{"Load data from last edited file   ", FKey::None, cmLoadLast},
      {"Load settings data from file    ", FKey::None, cmLoadProject},
      {"Save settings data to file      ", FKey::None, cmSaveProject}}},
    {"~S~tep motor control",
     {{"Go position 0    ", FKey::F2, cmGoZero},
      {"Direct move   ", FKey::F3, cmDirectMove},
      {"Stored positions  ", FKey::F4, cmRunPosition},
      {"Stored macros   ", FKey::F5, cmRunMacro},
      {"Stop move  ", FKey::F6, cmStop}}},
    {"~C~onfig  ",
     {{"Macro programs settings     ", FKey::None, cmEditMacros},
      {"Programmable positions settings    ", FKey::None, cmEditPositions},
      {"Send settings data to control panel   ", FKey::None, cmDownload},
      {"", FKey::None, 0},
      {"Select serial port     ", FKey::None, cmSelectPort},
      {"", FKey::None, 0},
      {"Motor control setup     ", FKey::None, cmMotorSetup}}},
    {"~Q~uit", {{"Quit     ", FKey::F10, cmQuitApp}}},
};

struct StatusKey {
    FKey key;
    const char* text;  // the key name is drawn in front of it
    int command;
};

const std::array<StatusKey, 7> statusKeys{{
    {FKey::F1, "Help", cmHelp},
    {FKey::F2, "Pos.0", cmGoZero},
    {FKey::F3, "Move", cmDirectMove},
    {FKey::F4, "St.pos.", cmRunPosition},
    {FKey::F5, "Macros", cmRunMacro},
    {FKey::F6, "Stop", cmStop},
    {FKey::F10, "Quit", cmQuitApp},
}};

}  // namespace

ConsoleMenus::ConsoleMenus(finalcut::FWidget* parent, const CommandSink& command)
    : bar_(std::make_unique<finalcut::FMenuBar>(parent)) {
    for (const auto& menu : menus) {
        menus_.push_back(std::make_unique<finalcut::FMenu>(finalcut::FString{hotKeyText(menu.title)}, bar_.get()));
        auto* submenu = menus_.back().get();
        if (std::string(menu.title) == "~F~ile") file_ = submenu;
        for (const auto& item : menu.items) {
            finalcut::FString text{item.text};
            items_.push_back(item.key == FKey::None
                                 ? std::make_unique<finalcut::FMenuItem>(std::move(text), submenu)
                                 : std::make_unique<finalcut::FMenuItem>(item.key, std::move(text), submenu));
            if (item.command == 0) {
                items_.back()->setSeparator();
                continue;
            }
            const int cm = item.command;
            items_.back()->addCallback("clicked", [command, cm] { command(cm); });
        }
    }
    statusLine_ = std::make_unique<finalcut::FStatusBar>(parent);
    for (const auto& key : statusKeys) {
        keys_.push_back(std::make_unique<finalcut::FStatusKey>(key.key, finalcut::FString{key.text}, statusLine_.get()));
        const int cm = key.command;
        keys_.back()->addCallback("activate", [command, cm] { command(cm); });
    }
}

int statusKeyCommand(finalcut::FKey key) {
    for (const auto& status : statusKeys)
        if (status.key == key) return status.command;
    return 0;
}
