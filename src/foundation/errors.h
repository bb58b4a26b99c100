// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Exceptions shared by every layer. Each carries the message the user sees.
#include <stdexcept>

namespace tessaret {

// An internal inconsistency: a fault of the program, not of the user's input.
class EInternalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A call that breaks its own preconditions.
class EBadCallIntErr : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace tessaret
