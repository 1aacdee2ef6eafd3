#include "serial/exchange_result.h"

#include "serial/serial_port.h"

ExchangeResult exchangeFailure(const ControllerLink& link, ExchangeProblem what, ExchangeStep at) {
    return {{what, at}, link.exchangeProblem().detail};
}

ExchangeResult replyMissing(const ControllerLink& link, ExchangeStep at) {
    const ExchangeProblem what =
        link.linkProblem().ok() ? ExchangeProblem::NoReply : ExchangeProblem::LinkLost;
    return exchangeFailure(link, what, at);
}
