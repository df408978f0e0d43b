#pragma once

#include "platform/export.h"

#include <QString>

class QWidget;

namespace ostrel {

/// Opens the help `book` at `topic`, or at its start page when it has no such topic, and tells the
/// user in the suite's box over `owner` when no program could show it. False when there is no
/// such book.
KAVREL_EXPORT bool ShowHelpOrTell(QWidget* owner, const QString& book, int topic);

} // namespace ostrel
