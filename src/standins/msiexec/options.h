#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace msiexec {

enum class Command { Install, Remove, Repair };

/// What the command line asks for: /i, /x or /f with a package or a product code, /q, /l with a
/// log file, and properties as NAME=value.
struct Options
{
    Command command = Command::Install;
    /// A package file, or a product code in braces.
    QString target;
    QString repairModes;
    bool quiet = false;
    QString logPath;
    std::uint32_t logMode = 0;
    bool logAppend = false;
    /// The properties as the layer reads them.
    QString properties;
};

/// None for a command line that asks for nothing or that cannot be read.
std::optional<Options> parseOptions(const QStringList& arguments);

} // namespace msiexec
