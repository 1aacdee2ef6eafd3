#pragma once
// The menu bar at the top and the status line at the bottom, and which command each issues.

#include <final/final.h>

#include <deque>
#include <functional>

using CommandSink = std::function<void(int command)>;

// The menu bar with its menus, and the status line. The bar and the menus are members here,
// the bar declared first so that it is destroyed last: each menu's entry in the bar is part
// of the menu, so every menu must go before the bar, and the bar alone would not see to
// that. Everything else, the menu items and the status line with its keys, belongs to its
// parent.
class ConsoleMenus {
public:
    ConsoleMenus(finalcut::FWidget* parent, const CommandSink& command);

    finalcut::FMenu* fileMenu() const { return file_; }  // it greets the operator

    // The command of the status-line key drawn at the terminal's cell (column, row), from 1;
    // 0 for any other cell.
    int statusCommandAt(int column, int row) const;

private:
    finalcut::FMenuBar bar_;
    finalcut::FStatusBar* statusLine_ = nullptr;
    std::deque<finalcut::FMenu> menus_;
    finalcut::FMenu* file_ = nullptr;
};

// The command of a status-line key, or 0 for any other key.
int statusKeyCommand(finalcut::FKey key);
