#pragma once

#include "tamlin/immcu.h"

#include <exception>
#include <string>
#include <string_view>

namespace tamlin {

/// A failure inside the engine. Control calls and threads turn it into its result code.
class Exception : public std::exception
{
public:
    explicit Exception(std::u16string_view message);
    explicit Exception(const char* message);

    const std::u16string& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8Message.c_str(); }
    virtual IMMCU::ErrorCode code() const { return IMMCU::ERROR_CRITICAL; }

private:
    std::u16string m_message;
    std::string m_utf8Message;
};

template<IMMCU::ErrorCode Code>
class ExceptionWithCode : public Exception
{
public:
    using Exception::Exception;
    IMMCU::ErrorCode code() const override { return Code; }
};

using CriticalException = ExceptionWithCode<IMMCU::ERROR_CRITICAL>;
using FatalException = ExceptionWithCode<IMMCU::ERROR_FATAL>;
using OutOfResourceException = ExceptionWithCode<IMMCU::ERROR_OUTOFRESOURCE>;
using NotFoundException = ExceptionWithCode<IMMCU::ERROR_NOTFOUND>;
using NotSupportedException = ExceptionWithCode<IMMCU::ERROR_NOTSUPPORTED>;
using NotPermittedException = ExceptionWithCode<IMMCU::ERROR_NOTPERMITTED>;
using TimeoutException = ExceptionWithCode<IMMCU::ERROR_OPERATION_TIMEOUT>;

/// Throws the exception that stands for a result code.
[[noreturn]] void throwForCode(int code, const char* message);

} // namespace tamlin
