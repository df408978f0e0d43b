#pragma once

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace harvane {
class CustomQTextEdit;
}

namespace harvane::Ui {

/// The header line and the read-only text of the system information.
class QellSystemInfoDialogClass
{
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QLabel* appLabel = nullptr;
    QFrame* frame = nullptr;
    CustomQTextEdit* systemInfoTextEdit = nullptr;
};

/// The system information's OK button.
class QellSystemInfoDialogButtonClass
{
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QPushButton* buttonAccept = nullptr;
};

} // namespace harvane::Ui
