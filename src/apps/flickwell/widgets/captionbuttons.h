#pragma once

// The buttons at the top of a frameless window.

class QToolButton;
class QWidget;

namespace flickwell {

QToolButton* createMinimizeButton(QWidget* parent);
QToolButton* createMaximizeButton(QWidget* parent);
/// `alone`: without the other two beside it, as in a dialog.
QToolButton* createCloseButton(QWidget* parent, bool alone);

void styleMinimizeButton(QToolButton* button);
void styleMaximizeButton(QToolButton* button);
void styleRestoreButton(QToolButton* button);
void styleCloseButton(QToolButton* button, bool alone);

} // namespace flickwell
