#pragma once

#include <QString>

namespace harvane {

/// Opens a web page that a message, a server or a phone names, in the desktop's browser. Any
/// other kind of link (a file, a program) is refused, so that a text cannot start a program.
/// False when the link was not opened.
bool openWebLink(const QString& link);

} // namespace harvane
