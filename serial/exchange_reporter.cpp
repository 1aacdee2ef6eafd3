#include "serial/exchange_reporter.h"

#include "serial/serial_port.h"

namespace {
// The one application-context pointer: set by the console or a scripted command at start,
// it lets an exchange deep in the protocol, and the reply wait inside recvByte, tell the
// operator without every exchange carrying the reporter.
ExchangeReporter* current = nullptr;
}  // namespace

void setExchangeReporter(ExchangeReporter* reporter) { current = reporter; }

void reportCommunicationError(const ControllerLink& link, const std::string& lines) {
    const Status problem = link.exchangeProblem();
    reportError(problem.ok() ? lines : lines + "\n" + problem.detail);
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
