#pragma once

#include "platform/export.h"

#include <QString>

class QWidget;

namespace syncdialogs {

/// A control's own text: a button's or a label's text, and any other window's title.
KAVREL_EXPORT QString WindowText(const QWidget* window);
KAVREL_EXPORT void SetWindowText(QWidget* window, const QString& text);

} // namespace syncdialogs
