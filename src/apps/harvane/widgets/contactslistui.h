#pragma once

class QGridLayout;
class QListWidget;
class QWidget;

namespace harvane {

/// The form of the contacts pop-up: one list.
class Ui_ContactsListUI
{
public:
    QGridLayout* gridLayout = nullptr;
    QListWidget* list = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

namespace Ui {
class ContactsListUI : public Ui_ContactsListUI
{
};
} // namespace Ui

} // namespace harvane
