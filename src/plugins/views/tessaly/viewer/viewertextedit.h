#pragma once

#include <QTextEdit>

/// The read-only body of a text message or a card in the viewer.
QTextEdit* makeViewerTextEdit(QWidget* parent, bool richText);
