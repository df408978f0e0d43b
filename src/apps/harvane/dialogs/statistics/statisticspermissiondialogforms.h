#pragma once

class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace harvane::Ui {

/// The question about the usage statistics: what is asked, the Details button and the two choices.
class QellStatisticsPermissionDialogClass
{
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QLabel* upperInfoLabel = nullptr;
    QPushButton* buttonDetails = nullptr;
    QLabel* middleInfoLabel = nullptr;
    QRadioButton* sendRadio = nullptr;
    QRadioButton* dontSendRadio = nullptr;
    QLabel* lowerInfoLabel = nullptr;
};

/// The button that confirms the choice, and one that refuses at once.
class QellStatisticsPermissionDialogButtonClass
{
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QPushButton* buttonSend = nullptr;
    QPushButton* buttonDontSend = nullptr;
};

} // namespace harvane::Ui
