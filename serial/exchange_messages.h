#pragma once
// The texts the exchanges report; lines are separated by '\n'.

#include <string>

#include "serial/exchange_result.h"

constexpr const char* msgCommunicationError = "Communication error !\nCheck the connect !";
constexpr const char* msgDownloadOk = "Download OK.";
constexpr const char* msgEepromWriteError = "EEPROM write error !";

// What the operator is told of an exchange's end: an error, a confirmation, or nothing.
struct ExchangeMessage {
    enum Kind : uint8_t { Nothing, Error, Confirmation } kind = Nothing;
    std::string lines;
};

ExchangeMessage exchangeMessage(Exchange exchange, const ExchangeResult& result);
