#pragma once
// The console's answer to the exchanges' outcomes: its message boxes, and a notice while a
// reply is overdue.

#include <functional>
#include <memory>
#include <string>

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
    // Told of an error before its message box waits for the operator; none by default.
    void setErrorListener(std::function<void(const std::string&)> listener);

private:
    std::unique_ptr<FixedLabel> notice_;  // up for one overdue reply
    TitleRow* row_ = nullptr;
    std::function<void(const std::string&)> errorListener_;
};
