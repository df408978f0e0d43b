#pragma once

#include <optional>

namespace uninstall {

/// What an uninstaller says of itself when it is asked, or given an option it does not know.
struct Usage
{
    const char* program;
    const char* purpose;
};

/// The uninstallers take no options. Without arguments the program goes on (nothing returned);
/// "--help", "-h" or "/?" prints the usage on standard output and ends it with 0; anything else is
/// refused with the usage on standard error and ends it with kRefusedArguments, before it has
/// changed anything.
std::optional<int> checkArguments(const Usage& usage, int argc, char** argv);

inline constexpr int kRefusedArguments = 2;

} // namespace uninstall
