#pragma once

#include <QList>
#include <QSize>
#include <QString>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace harvane::Ui {

/// A dialog button without text of its own: the launcher style draws it by `buttonRole`
/// ("ok", "cancel", "help", ...).
QPushButton* roleButton(QWidget* parent, const QString& name, const QString& buttonRole);

/// One button of a button row: the form's member that receives it, its object name (which the
/// skin and the tests look for) and its role.
struct RowButton
{
    QPushButton** button;
    QString name;
    QString buttonRole;
};

/// The row of buttons at the foot of a dialog, from left to right: a fixed gap and buttons at the
/// left (both may be left out), a stretch, the buttons at the right and a fixed gap. Each gap's
/// and the stretch's height is the least height that it asks of the row.
struct ButtonRow
{
    QSize leftGap;
    QList<RowButton> left;
    QSize stretch;
    QList<RowButton> right;
    QSize rightGap;
};

/// Adds `row` to `layout`: its spacers, and its role buttons as children of `form`, made in their
/// order from the left so that the focus moves that way too.
void addButtonRow(QBoxLayout* layout, QWidget* form, const ButtonRow& row);

} // namespace harvane::Ui
