/*
 * Turns the button's own parameterless click into a signal carrying the button, so one slot can
 * tell the days apart.
 */
#include "harvane/widgets/calendarday.h"

namespace harvane {

CalendarDay::CalendarDay(QWidget* parent)
    : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &CalendarDay::do_Clicked);
}

void CalendarDay::do_Clicked()
{
    emit Sig_wasClicked(this);
}

} // namespace harvane
