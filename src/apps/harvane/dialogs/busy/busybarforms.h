#pragma once

class QLabel;
class QPushButton;
class QWidget;

namespace harvane::Ui {

/// The busy dialog's content: what is being done, and a note below it.
class QellBusyBarUI
{
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QLabel* actionLabel = nullptr;
    QLabel* infoLabel = nullptr;
};

/// The busy dialog's Cancel button.
class QellBusyBarButtonsUI
{
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QPushButton* cancelButton = nullptr;
};

} // namespace harvane::Ui
