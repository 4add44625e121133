#pragma once

#include <exception>
#include <iostream>

namespace varnel {

// Runs the body of a Qt entry point (an event override, a slot): nothing it throws reaches Qt.
// A failure is written to standard error and the rest of the body is skipped.
template <typename Body>
void fxGuarded(const char* where, Body&& body) noexcept
{
    try {
        body();
    } catch (const std::exception& e) {
        std::cerr << where << ": " << e.what() << '\n';
    } catch (...) {
        std::cerr << where << ": unexpected failure\n";
    }
}

} // namespace varnel
