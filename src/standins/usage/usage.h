#pragma once

// The usage text of a stand-in's tool. Asked for, it is the tool's output; given for a call the
// tool does not know, it is an error.

#include <QString>
#include <QStringList>

namespace standinusage {

/// Whether the tool's only argument asks for its help: --help or -h.
bool asksForHelp(const QStringList& arguments);

/// Prints the usage and gives the tool's exit code: on standard output and 0 when it was asked
/// for, else on standard error and 2.
int printUsage(const QString& text, bool asked);

} // namespace standinusage
