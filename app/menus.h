#pragma once
// The menu bar at the top and the status line at the bottom, and which command each issues.

#include <final/final.h>

#include <functional>
#include <memory>
#include <vector>

using CommandSink = std::function<void(int command)>;

class ConsoleMenus {
public:
    ConsoleMenus(finalcut::FWidget* parent, const CommandSink& command);

    finalcut::FMenu* fileMenu() const { return file_; }  // it greets the operator

private:
    // Declared so that they go in reverse: items before their menus, menus before the bar,
    // since a menu's own bar entry is a member of it that the bar must not free.
    std::unique_ptr<finalcut::FMenuBar> bar_;
    std::vector<std::unique_ptr<finalcut::FMenu>> menus_;
    std::vector<std::unique_ptr<finalcut::FMenuItem>> items_;
    std::unique_ptr<finalcut::FStatusBar> statusLine_;
    std::vector<std::unique_ptr<finalcut::FStatusKey>> keys_;
    finalcut::FMenu* file_ = nullptr;
};

// The command of a status-line key, or 0 for any other key.
int statusKeyCommand(finalcut::FKey key);
