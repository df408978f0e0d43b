#include "tamlin/base/exception.h"

#include "tamlin/base/textformat.h"

namespace tamlin {

Exception::Exception(std::u16string_view message)
    : m_message(message)
    , m_utf8Message(toUtf8(message))
{}

Exception::Exception(const char* message)
    : m_message(fromUtf8(message))
    , m_utf8Message(message)
{}

void throwForCode(int code, const char* message)
{
    switch (code) {
    case IMMCU::ERROR_FATAL:
        throw FatalException(message);
    case IMMCU::ERROR_OUTOFRESOURCE:
        throw OutOfResourceException(message);
    case IMMCU::ERROR_NOTFOUND:
        throw NotFoundException(message);
    case IMMCU::ERROR_NOTSUPPORTED:
        throw NotSupportedException(message);
    case IMMCU::ERROR_NOTPERMITTED:
        throw NotPermittedException(message);
    case IMMCU::ERROR_OPERATION_TIMEOUT:
        throw TimeoutException(message);
    default:
        throw CriticalException(message);
    }
}

} // namespace tamlin
