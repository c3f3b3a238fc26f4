// Raised when an argument is unusable; carries the parameter's name beside the message.
#pragma once

#include <stdexcept>
#include <string>

namespace CORVID::Tasks {

class ArgumentException : public std::invalid_argument {
public:
    ArgumentException(const std::string& message, std::string paramName)
        : std::invalid_argument(message), paramName(std::move(paramName)) {}
    const std::string& ParamName() const noexcept { return paramName; }

private:
    std::string paramName;
};

}  // namespace CORVID::Tasks
