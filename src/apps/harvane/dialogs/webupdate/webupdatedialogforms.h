#pragma once

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace harvane {
class QellWebUpdateList;
}

namespace harvane::Ui {

/// The offered updates and the progress of their download.
class QellWebUpdateDialogClass
{
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QLabel* label = nullptr;
    QellWebUpdateList* itemsList = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QProgressBar* progressBar = nullptr;
};

/// Update and Cancel.
class QellWebUpdateDialogButtonClass
{
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QPushButton* buttonUpdate = nullptr;
    QPushButton* buttonCancel = nullptr;
};

} // namespace harvane::Ui
