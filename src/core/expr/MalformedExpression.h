#pragma once

#include <exception>
#include <string>

namespace varnel {

// The one failure of the expression engine: a text that does not scan, fold or
// evaluate. It travels from the scanner, the fold steps, the operators and the
// named-value lookup up to the engine's entry points (Expressions.h), which
// answer it as an empty result; it never leaves the expression engine.
class MalformedExpression final : public std::exception {
public:
    explicit MalformedExpression(std::string reason)
        : reason_(std::move(reason))
    {
    }

    const char* what() const noexcept override { return reason_.c_str(); }

private:
    std::string reason_;
};

} // namespace varnel
