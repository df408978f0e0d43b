#pragma once

#include <QString>

#include <initializer_list>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace harvane {
class CRollLabel;
}

namespace harvane::Ui {

/// An indented row of the dialog: the widgets, then room to the right.
QHBoxLayout* indentedRow(std::initializer_list<QWidget*> widgets);
/// The picture that shows how the check of one kind of notification went.
CRollLabel* statusImage(QWidget* form, const QString& name);

/// The phone, the kind of its first connection and one status row per kind of notification.
class SupportedNotificationsClass
{
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QVBoxLayout* verticalLayout = nullptr;
    QLabel* labelSupportedNotifications = nullptr;
    QLabel* labelCurrentlySelectedDevice = nullptr;
    QLabel* labelConnectionType = nullptr;
    CRollLabel* label = nullptr;
    QLabel* labelNForCalls = nullptr;
    CRollLabel* label_2 = nullptr;
    QLabel* labelNForMessages = nullptr;
    CRollLabel* label_3 = nullptr;
    QLabel* labelNForBattery = nullptr;
};

/// The dialog's OK button.
class SupportedNotificationsButtonsClass
{
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QPushButton* buttonAccept = nullptr;
};

} // namespace harvane::Ui
