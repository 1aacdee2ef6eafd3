#pragma once
// The console's answer to the exchanges' outcomes: its message boxes.

#include "serial/exchange_reporter.h"

class ConsoleReporter final : public ExchangeReporter {
public:
    void error(const std::string& lines) override;
    void confirmation(const std::string& lines) override;
};
