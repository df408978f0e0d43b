#pragma once

class QWidget;

namespace harvane {

class ActionsList;

/// The form of the day-actions tip: one list.
class Ui_DayActionsUI
{
public:
    ActionsList* myList = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

namespace Ui {
class DayActionsUI : public Ui_DayActionsUI
{
};
} // namespace Ui

} // namespace harvane
