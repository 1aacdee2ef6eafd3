#pragma once
// A terminal answers requests in the order they were made, so a query followed by a
// request for the device attributes is answered when the attributes' answer has come: what
// came before it answers the query. Framework-free, tested without a terminal.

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
