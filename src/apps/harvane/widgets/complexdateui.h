#pragma once

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace harvane {

class CustomEditableCombo;

/// The form of the date-and-time field: a read-only date line with a calendar button, and the
/// editable list of times.
class Ui_ComplexDateUI
{
public:
    QGridLayout* gridLayout = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QFrame* calendarComboFrame = nullptr;
    QGridLayout* frameLayout = nullptr;
    QLineEdit* date = nullptr;
    QPushButton* calButton = nullptr;
    CustomEditableCombo* hour = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

namespace Ui {
class ComplexDateUI : public Ui_ComplexDateUI
{
};
} // namespace Ui

} // namespace harvane
