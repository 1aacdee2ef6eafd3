#pragma once
// A terminal answers in the order it was asked. Ask a question and then for the device
// attributes: once the attributes' answer has come, whatever came before it is the answer
// to the question, and an empty one means the terminal has none. Framework-free, tested
// without a terminal.

#include <optional>
#include <string>
#include <string_view>

// What the terminal sent for the query: the bytes before the answer to the attributes
// request (ESC [ ? ... c). Nothing while that answer is not whole yet.
std::optional<std::string> answerBeforeAttributes(std::string_view received);

// The secondary device attributes as the library takes them, "ESC [ > type ; version ;
// options c" with each number as it reads it, from what the terminal sent for that
// request; empty when that is not what it sent.
std::string secondaryAttributes(std::string_view answer);
