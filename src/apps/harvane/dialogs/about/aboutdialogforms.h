#pragma once

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace harvane::Ui {

/// The banner with the product's picture, name and version, and the legal warning.
class QellAboutDialogClass
{
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QFrame* splashImageBackground = nullptr;
    QLabel* appIcon = nullptr;
    QLabel* appLabel = nullptr;
    QLabel* versionLabel = nullptr;
    QLabel* copyrightLabel = nullptr;
};

/// The rights notice, the maker's logo, and the system information and OK buttons.
class QellAboutDialogButtonClass
{
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QLabel* smallCopyrightLabel = nullptr;
    QLabel* companyLabel = nullptr;
    QPushButton* buttonSystemInfo = nullptr;
    QPushButton* buttonAccept = nullptr;
};

} // namespace harvane::Ui
