#pragma once

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace harvane {
class CRollLabel;
}

namespace harvane::Ui {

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
