#include "serial/exchange_reporter.h"

#include "serial/exchange_messages.h"

namespace {
// The one application-context pointer: set by the console or a scripted command at start,
// it lets an exchange deep in the protocol, and the reply wait inside receiveByte, tell the
// operator without every exchange carrying the reporter.
ExchangeReporter* current = nullptr;
}  // namespace

void setExchangeReporter(ExchangeReporter* reporter) { current = reporter; }

ExchangeResult reportExchange(Exchange exchange, ExchangeResult result) {
    const ExchangeMessage message = exchangeMessage(exchange, result);
    if (current && message.kind == ExchangeMessage::Error) current->error(message.lines);
    if (current && message.kind == ExchangeMessage::Confirmation)
        current->confirmation(message.lines);
    return result;
}

ReplyWaitNotice::ReplyWaitNotice() : reporter_(current) {
    if (reporter_) reporter_->waitingForController();
}

ReplyWaitNotice::~ReplyWaitNotice() {
    if (reporter_) reporter_->waitOver();
}
