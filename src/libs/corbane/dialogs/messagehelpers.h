#pragma once

#include "platform/export.h"

class QString;
class QWidget;

// In both boxes an empty caption stands for the application's name.

KAVREL_EXPORT void showCriticalMessageBox(QWidget* parent, const QString& caption,
                                          const QString& text);

/// True when the user answers Yes.
KAVREL_EXPORT bool showQuestionMessageBox(QWidget* parent, const QString& caption,
                                          const QString& text);
