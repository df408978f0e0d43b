#pragma once

#include "platform/export.h"

#include <QSize>

class QFrame;
class QHBoxLayout;
class QPushButton;
class QWidget;

/// The pieces from which the workspace's forms are built by hand. Each takes the object name by
/// which the style and the tests find it.
namespace corbane::formparts {

/// The size of the icons of the forms' buttons.
inline constexpr QSize kButtonIconSize(24, 24);

/// A styled panel, drawn by the application style after its theme role.
KAVREL_EXPORT QFrame* panel(QWidget* parent, const char* objectName, const char* themeRole);
/// A styled panel with a raised shadow.
KAVREL_EXPORT QFrame* raisedPanel(QWidget* parent, const char* objectName);
/// A horizontal row of widgets; it lays out `owner` when one is given.
KAVREL_EXPORT QHBoxLayout* row(const char* objectName, int spacing, int margin,
                               QWidget* owner = nullptr);
/// A sunken vertical line between groups of buttons.
KAVREL_EXPORT QFrame* verticalLine(QWidget* parent, const char* objectName);
/// A push button with icons of `iconSize`.
KAVREL_EXPORT QPushButton* button(QWidget* parent, const char* objectName,
                                  QSize iconSize = kButtonIconSize);

} // namespace corbane::formparts
