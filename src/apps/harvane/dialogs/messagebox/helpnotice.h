#pragma once

#include <QString>

class QWidget;

namespace harvane {

/// Opens the help `book` at `topic`, or at its start page when it has no such topic, and tells the
/// user in the launcher's message box over `owner` when no program could show it. False when there
/// is no such book.
bool showHelpOrTell(QWidget* owner, const QString& book, int topic);

} // namespace harvane
