#include "uninstall/common/usage.h"

#include <cstdio>
#include <cstring>

namespace uninstall {
namespace {

bool asksForHelp(const char* argument)
{
    for (const char* help : {"--help", "-h", "/?"}) {
        if (std::strcmp(argument, help) == 0)
            return true;
    }
    return false;
}

void printUsage(std::FILE* stream, const Usage& usage)
{
    std::fprintf(stream,
                 "Usage: %s\n"
                 "%s.\n"
                 "It takes no options and shows no window; it ends with 0 whatever it found.\n",
                 usage.program, usage.purpose);
}

} // namespace

std::optional<int> checkArguments(const Usage& usage, int argc, char** argv)
{
    if (argc <= 1)
        return std::nullopt;
    if (argc == 2 && asksForHelp(argv[1])) {
        printUsage(stdout, usage);
        return 0;
    }
    std::fprintf(stderr, "%s: unknown option '%s'\n", usage.program, argv[1]);
    printUsage(stderr, usage);
    return kRefusedArguments;
}

} // namespace uninstall
