#pragma once
// The console's answer to the exchanges' outcomes: its message boxes, and a notice while a
// reply is overdue.

#include <memory>

#include "serial/exchange_reporter.h"

class FixedLabel;
class TitleRow;

class ConsoleReporter final : public ExchangeReporter {
public:
    ConsoleReporter();
    ~ConsoleReporter() override;

    void error(const std::string& lines) override;
    void confirmation(const std::string& lines) override;
    void waitingForController() override;
    void waitOver() override;
    // The row whose middle the notice borrows; none by default.
    void shareRow(TitleRow* row);

private:
    std::unique_ptr<FixedLabel> notice_;  // up for one overdue reply
    TitleRow* row_ = nullptr;
};
