/*
 * Recognises a lone request for help and prints usage text, choosing stream and exit code together
 * so that complaints stay out of a tool's regular output.
 */
#include "usage/usage.h"

#include <cstdio>

namespace standinusage {

namespace {

constexpr int kAnswered = 0;
constexpr int kWrongUse = 2;

} // namespace

bool asksForHelp(const QStringList& arguments)
{
    return arguments.size() == 1 && (arguments.front() == u"--help" || arguments.front() == u"-h");
}

int printUsage(const QString& text, bool asked)
{
    std::FILE* stream = asked ? stdout : stderr;
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
    return asked ? kAnswered : kWrongUse;
}

} // namespace standinusage
