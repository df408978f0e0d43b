#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace harvane::Ui {

/// A dialog button without text of its own: the launcher style draws it by `buttonRole`
/// ("ok", "cancel", "help", ...).
QPushButton* roleButton(QWidget* parent, const QString& name, const QString& buttonRole);

} // namespace harvane::Ui
