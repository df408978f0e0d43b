#include "uninstall/common/trace.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace uninstall {

void trace(const char* format, ...)
{
    char line[4096];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);

    std::size_t length = std::strlen(line);
    while (length > 0 && std::isspace(static_cast<unsigned char>(line[length - 1])))
        --length;
    std::fwrite(line, 1, length, stderr);
    std::fputs("\r\n", stderr);
    std::fflush(stderr);
}

} // namespace uninstall
