#pragma once

class QFrame;
class QHBoxLayout;
class QPushButton;
class QWidget;

/// The pieces from which the message dialogs build their forms by hand.
namespace formparts {

/// A styled panel, drawn by the application style after its theme role.
QFrame* panel(QWidget* parent, const char* objectName, const char* themeRole);
/// A horizontal row of widgets; it lays out `owner` when one is given.
QHBoxLayout* row(const char* objectName, int spacing, int margin, QWidget* owner = nullptr);
/// A sunken vertical line between groups of buttons.
QFrame* verticalLine(QWidget* parent, const char* objectName);
/// A push button whose icons have the size of the dialogs' buttons.
QPushButton* button(QWidget* parent, const char* objectName);

} // namespace formparts
