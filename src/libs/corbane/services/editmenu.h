#pragma once

#include "platform/export.h"

class QLineEdit;
class QMenu;
class QPoint;
class QTextEdit;

namespace corbane {

/// Hides the last entry of an edit widget's standard menu, and the separator before it, when that
/// entry is "Insert Unicode control character". Any other menu stays as it is.
KAVREL_EXPORT void hideControlCharacterEntry(QMenu& menu);

/// Runs the widget's standard context menu without that entry.
KAVREL_EXPORT void execEditMenu(QLineEdit& edit, const QPoint& globalPos);
KAVREL_EXPORT void execEditMenu(QTextEdit& edit, const QPoint& globalPos);

} // namespace corbane
