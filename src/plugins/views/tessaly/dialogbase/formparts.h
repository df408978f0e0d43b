#pragma once

#include <QSize>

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
/// The size of the icons of the dialogs' buttons.
inline constexpr QSize kButtonIconSize(24, 24);

/// A push button with icons of `iconSize`.
QPushButton* button(QWidget* parent, const char* objectName, QSize iconSize = kButtonIconSize);

} // namespace formparts
