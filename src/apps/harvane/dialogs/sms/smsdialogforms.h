#pragma once

class QLabel;
class QPushButton;
class QWidget;

namespace harvane {
class CustomQTextEdit;
class InteractiveLineEdit;
} // namespace harvane

namespace harvane::Ui {

/// The recipients with the To button, and the message.
class QellSMSDialogUI
{
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QPushButton* toButton = nullptr;
    InteractiveLineEdit* recipients = nullptr;
    QLabel* label_message = nullptr;
    CustomQTextEdit* messageContent = nullptr;
};

/// The counter, Send and Cancel.
class QellSMSButtonsUI
{
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QLabel* charCount = nullptr;
    QPushButton* buttonSend = nullptr;
    QPushButton* buttonCancel = nullptr;
};

} // namespace harvane::Ui
