#include "serial/exchange_messages.h"

namespace {

constexpr const char* msgBlockUnanswered = "Communication error !";
constexpr const char* msgChecksumError = "Checksum error !";

// A failure of the conversation itself: the line that names its cause goes under it.
ExchangeMessage conversationFailed(const std::string& lines, const ExchangeResult& result) {
    return {ExchangeMessage::Error, result.detail.empty() ? lines : lines + "\n" + result.detail};
}

bool silent(ExchangeProblem what) {
    return what == ExchangeProblem::NoReply || what == ExchangeProblem::LinkLost;
}

ExchangeMessage dataFailed(Exchange exchange, const ExchangeResult& result) {
    const ExchangeProblem what = result.problem.what;
    if (what == ExchangeProblem::Refused) return {ExchangeMessage::Error, msgEepromWriteError};
    if (!silent(what)) return {};  // a signal's end, or a reply that means neither
    return conversationFailed(
        exchange == Exchange::Download ? msgBlockUnanswered : msgCommunicationError, result);
}

ExchangeMessage checksumFailed(const ExchangeResult& result) {
    if (silent(result.problem.what)) return conversationFailed(msgChecksumError, result);
    return {ExchangeMessage::Error, msgChecksumError};
}

}  // namespace

ExchangeMessage exchangeMessage(Exchange exchange, const ExchangeResult& result) {
    // A move's reply is awaited only to keep the line in step; nothing is said of it.
    if (exchange == Exchange::MoveRelative) return {};
    if (result.ok()) {
        if (exchange == Exchange::Settings || exchange == Exchange::Download)
            return {ExchangeMessage::Confirmation, msgDownloadOk};
        return {};
    }
    switch (result.problem.at) {
    case ExchangeStep::Command:
        return conversationFailed(msgCommunicationError, result);
    case ExchangeStep::Data:
        return dataFailed(exchange, result);
    case ExchangeStep::Checksum:
        break;
    }
    return checksumFailed(result);
}
