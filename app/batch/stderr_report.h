#pragma once
// The scripted commands' answer to the exchanges: the console's message texts and the
// download's progress on standard error, and the exit code of the exchange's result.

#include "serial/exchange_reporter.h"
#include "serial/exchange_result.h"
#include "serial/table_download.h"

// The program's exit code after exchange ended with result; a failure that no message
// told is said on standard error here.
int exchangeExitCode(Exchange exchange, const ExchangeResult& result);

class StderrReport final : public ExchangeReporter, public WaitIndicator {
public:
    void error(const std::string& lines) override;
    void confirmation(const std::string& lines) override;

    void show() override;
    void progress(const DownloadProgress& progress) override;
    void remove() override;

private:
    bool rewriting_ = false;  // a progress line stands on a terminal, to be written over
};
