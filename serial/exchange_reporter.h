#pragma once
// How the exchanges with the controller tell the operator their outcome; the console
// answers with its message boxes. Lines are separated by '\n'.

#include <string>

#include "serial/exchange_result.h"

struct ExchangeReporter {
    virtual ~ExchangeReporter() = default;
    virtual void error(const std::string& lines) = 0;
    virtual void confirmation(const std::string& lines) = 0;
    // A reply is overdue: the operator is told until waitOver(), which always follows.
    virtual void waitingForController() {}
    virtual void waitOver() {}
};

// Without a reporter the outcomes are not shown.
void setExchangeReporter(ExchangeReporter* reporter);

// Tells the reporter how the exchange ended, in the exchange's own words, at most one
// message; gives the result back to be acted on.
ExchangeResult reportExchange(Exchange exchange, ExchangeResult result);

// Tells the reporter that a reply is overdue for as long as it lives.
class ReplyWaitNotice {
public:
    ReplyWaitNotice();
    ~ReplyWaitNotice();
    ReplyWaitNotice(const ReplyWaitNotice&) = delete;
    ReplyWaitNotice& operator=(const ReplyWaitNotice&) = delete;

private:
    ExchangeReporter* reporter_;  // the one told, even if another is set meanwhile
};
