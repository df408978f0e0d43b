#pragma once

class QLabel;
class QWidget;

namespace harvane::Ui {

/// The PC on the left, the phone on the right, the animation between them and the operation's
/// name below.
class QellPCPhoneDialogUI
{
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QLabel* pcIcon = nullptr;
    QLabel* animationLabel = nullptr;
    QLabel* phoneIcon = nullptr;
    QLabel* operationLabel = nullptr;
};

} // namespace harvane::Ui
