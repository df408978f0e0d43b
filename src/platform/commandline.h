#pragma once

#include "platform/export.h"

#include <QStringList>

namespace platform {

/// The arguments of a command line written as a single text, read by the rules that programs of
/// the other system follow: blanks and tabs separate arguments; double quotes join what lies
/// between them (`/f1"my file"` is the one argument `/f1my file`); inside quotes two quotes stand
/// for one; 2n backslashes before a quote stand for n backslashes, 2n+1 for n and a literal
/// quote; backslashes elsewhere are plain characters. The first argument, the program, ends at
/// its closing quote or first blank and knows no backslash rule. Nothing is ever given to a shell.
KAVREL_EXPORT QStringList splitCommandLine(const QString& commandLine);

/// One argument, after the program, written so that splitCommandLine() reads it back unchanged,
/// whatever blanks, quotes and backslashes it holds: in double quotes, each quote as \", and
/// the backslashes before a quote or the closing quote doubled.
KAVREL_EXPORT QString quoteArgument(const QString& argument);

} // namespace platform
