#pragma once

#include <QList>

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace harvane {

class CalendarDay;
class MonthLabel;

/// The form of the small month calendar: navigation row, day names, six week numbers and
/// 6 x 7 day buttons.
class Ui_CustomCalendarUI
{
public:
    QGridLayout* gridLayout = nullptr;
    QVBoxLayout* vboxLayout = nullptr;
    QHBoxLayout* headerLayout = nullptr;
    QGridLayout* navigationLayout = nullptr;
    QPushButton* prev = nullptr;
    MonthLabel* monthName = nullptr;
    QPushButton* next = nullptr;
    QVBoxLayout* bodyLayout = nullptr;
    QHBoxLayout* dayNameRow = nullptr;
    QGridLayout* dayNameLayout = nullptr;
    QList<QPushButton*> dn; ///< dn0 ... dn6
    QHBoxLayout* gridRow = nullptr;
    QFrame* weekFrame = nullptr;
    QGridLayout* weekLayout = nullptr;
    QList<QPushButton*> wd; ///< wd_1 ... wd_6
    QFrame* daysFrame = nullptr;
    QGridLayout* daysLayout = nullptr;
    QList<CalendarDay*> d; ///< d0 ... d41

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

namespace Ui {
class CustomCalendarUI : public Ui_CustomCalendarUI
{
};
} // namespace Ui

} // namespace harvane
