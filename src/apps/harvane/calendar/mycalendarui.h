#pragma once

#include <QList>

class QGridLayout;
class QPushButton;
class QWidget;

namespace harvane {

class MonthLabel;
class QellSeparator;

/// The form of the calendar pane's month: navigation row, day names, a separator, 6 x 7 day
/// buttons and a closing separator.
class Ui_MyCalendarUI
{
public:
    QGridLayout* gridLayout = nullptr;
    QGridLayout* gridLayout1 = nullptr;
    QPushButton* prev = nullptr;
    MonthLabel* monthName = nullptr;
    QPushButton* next = nullptr;
    QGridLayout* gridLayout2 = nullptr;
    QList<QPushButton*> dn; ///< dn0 ... dn6
    QellSeparator* separator1 = nullptr;
    QGridLayout* gridLayout3 = nullptr;
    QList<QPushButton*> d; ///< d0 ... d41, d(7r + c) in row r, column c
    QellSeparator* separator2 = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

namespace Ui {
class MyCalendarUI : public Ui_MyCalendarUI
{
};
} // namespace Ui

} // namespace harvane
