#pragma once
// How the exchanges with the controller tell the operator their outcome; the console
// answers with its message boxes. Lines are separated by '\n'.

#include <string>

struct ExchangeReporter {
    virtual ~ExchangeReporter() = default;
    virtual void error(const std::string& lines) = 0;
    virtual void confirmation(const std::string& lines) = 0;
};

// Without a reporter the outcomes are not shown.
void setExchangeReporter(ExchangeReporter* reporter);

// A failure of the conversation itself: when the link has a problem, its line is added.
void reportCommunicationError(const std::string& lines);
// An answer from the controller that means failure.
void reportError(const std::string& lines);
void reportConfirmation(const std::string& lines);
