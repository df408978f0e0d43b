#pragma once

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

namespace harvane::Ui {

/// The message box's content: the message and a check box for "do not ask again".
class QellMessageBoxClass
{
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QLabel* label = nullptr;
    QCheckBox* checkBox = nullptr;
};

/// The message box's row of buttons, each drawn by the style for its `buttonRole`.
class QellMessageBoxButtonClass
{
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QPushButton* buttonYes = nullptr;
    QPushButton* buttonNo = nullptr;
    QPushButton* buttonAccept = nullptr;
    QPushButton* buttonCancel = nullptr;
    QPushButton* buttonYesToAll = nullptr;
    QPushButton* buttonNoToAll = nullptr;
};

} // namespace harvane::Ui
