#pragma once
// The free middle of the row of the title and the port: the project loaded, its motion
// mode and whether the controller holds its table, a short notice after a save or a load,
// and how a started stored item runs. The waiting notice borrows the place while a reply
// is overdue.

#include <final/final.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "data/run_monitor.h"

class ControllerHolding;
class ControllerLink;
class FixedLabel;
struct MotorSettings;
struct Project;

class TitleRow final : public finalcut::FObject {
public:
    // The application owns these and they outlive the row, which reads them at every refresh.
    TitleRow(finalcut::FWidget* desktop, const Project& project, const MotorSettings& settings,
             const ControllerHolding& holding, const ControllerLink& link);
    ~TitleRow() override;

    // Between the columns from and to (1-based, both included) of the screen's row.
    void place(int from, int to, int row);
    // After every command: the project or the mode may have changed.
    void refresh();
    // what: "Loaded" or "Saved"; it stays until the next key or click is read.
    void noteFiled(const std::string& what);
    // A notice of its own words, which stays as long.
    void tell(const std::string& notice);
    // A notice of its own, "Journal not written: ...", that stays through keys and
    // dialogs until the next command is run: one that comes at start is still there
    // when the greeting's menu has closed.
    void noteProblem(const std::string& text);
    void dropProblem();
    bool dropNoticeAfterKey();  // each pass of the loop; true when a notice was dropped
    // What a start of the item counts from: the downloaded table, as far as it is known.
    StartedItem itemStarted(bool macro, int index) const;
    void runStarted(bool macro, int index);
    std::string runText() const;  // the started item as the row shows it; empty for none
    void commandSent();           // whatever goes to the controller ends the run's account
    void lend();                  // to the waiting notice, until giveBack
    void giveBack();
    void markOperatorMode();  // named before the project for the whole run
    // Each pass of the loop: a window across the row hides it until the window goes.
    // Returns whether the row changed.
    bool followWindows();
    bool windowsMoved() const;  // whether followWindows has a change to make

private:
    void onTimer(finalcut::FTimerEvent* event) override;
    void endRun();
    finalcut::FString projectText(std::size_t room) const;
    finalcut::FString currentText() const;
    bool crossedByWindow() const;
    void show();

    finalcut::FWidget* desktop_;
    const Project& project_;
    const MotorSettings& settings_;
    const ControllerHolding& holding_;
    const ControllerLink& link_;
    std::unique_ptr<FixedLabel> label_;  // none while the row shows nothing
    int from_ = 0;
    int room_ = 0;
    int row_ = 0;
    std::string filed_;
    std::string told_;
    bool filedAlone_ = false;  // a problem's notice, without the project's path
    std::chrono::system_clock::time_point filedAt_{};  // the clock the library stamps keys with
    std::optional<StartedItem> run_;
    std::chrono::steady_clock::time_point runSince_;
    bool lent_ = false;
    std::string before_;    // what stands before the project's path
    bool crossed_ = false;  // as last shown
};
