#pragma once
// The scripted commands' answer to the exchanges: the console's message texts and the
// download's progress on standard error, and whether the exchange ended in success.

#include "serial/exchange_reporter.h"
#include "serial/table_download.h"

class StderrReport final : public ExchangeReporter, public WaitIndicator {
public:
    void error(const std::string& lines) override;
    void confirmation(const std::string& lines) override;

    void show() override;
    void progress(const DownloadProgress& progress) override;
    void remove() override;

    bool confirmed() const { return confirmed_; }
    bool reported() const { return reported_; }

private:
    bool confirmed_ = false;
    bool reported_ = false;
    bool rewriting_ = false;  // a progress line stands on a terminal, to be written over
};
