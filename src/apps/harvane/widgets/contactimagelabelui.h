#pragma once

class QLabel;
class QWidget;

namespace harvane {

/// The form of the caller's picture: the picture and, above it, the handset icon.
class Ui_ContactImageLabelUI
{
public:
    QLabel* handsetLabel = nullptr;
    QLabel* image_label = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

namespace Ui {
class ContactImageLabelUI : public Ui_ContactImageLabelUI
{
};
} // namespace Ui

} // namespace harvane
