#include "serial/exchange_reporter.h"

#include "serial/serial_port.h"

namespace {
ExchangeReporter* current = nullptr;
}

void setExchangeReporter(ExchangeReporter* reporter) { current = reporter; }

void reportCommunicationError(const std::string& lines) {
    const Status link = linkProblem();
    reportError(link.ok() ? lines : lines + "\n" + link.detail);
}

void reportError(const std::string& lines) {
    if (current) current->error(lines);
}

void reportConfirmation(const std::string& lines) {
    if (current) current->confirmation(lines);
}

ReplyWaitNotice::ReplyWaitNotice() : reporter_(current) {
    if (reporter_) reporter_->waitingForController();
}

ReplyWaitNotice::~ReplyWaitNotice() {
    if (reporter_) reporter_->waitOver();
}
