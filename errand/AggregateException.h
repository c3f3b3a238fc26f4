// Several errors reported as one; the inner errors keep the order they were collected in.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace CORVID::Tasks {

class AggregateException : public std::runtime_error {
public:
    explicit AggregateException(std::vector<std::exception_ptr> innerExceptions)
        : AggregateException("One or more errors occurred.", std::move(innerExceptions)) {}
    AggregateException(const std::string& message, std::vector<std::exception_ptr> innerExceptions)
        : std::runtime_error(message), innerExceptions(std::move(innerExceptions)) {}

    const std::vector<std::exception_ptr>& InnerExceptions() const noexcept {
        return innerExceptions;
    }
    /// The first inner error, or null when there is none.
    std::exception_ptr InnerException() const noexcept {
        return innerExceptions.empty() ? nullptr : innerExceptions.front();
    }

private:
    std::vector<std::exception_ptr> innerExceptions;
};

}  // namespace CORVID::Tasks
