/*
 * Shows a month calendar and a "Today" button in a pop-up and reports the date picked from either
 * through the same signal. Picking a date does not hide the pop-up here: the receiver of
 * `Sig_dateSelected` does that. `event` handles the other way out, where the pop-up hides itself
 * and then emits `Sig_out`, so the owner knows that no date was picked.
 */
#include "harvane/widgets/calendarselector.h"

#include "harvane/widgets/customcalendarwidget.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPushButton>

namespace harvane {

CalendarSelector::CalendarSelector(QWidget* parent)
    : QWidget(parent)
{
    setupUi(this);
    setWindowFlags(Qt::ToolTip);
    setWindowModality(Qt::ApplicationModal);
    m_entered = false;
    connect(calendar, &CustomCalendarWidget::Sig_dateSelected, this,
            &CalendarSelector::dateSelected);
    connect(todayButton, &QPushButton::clicked, this, &CalendarSelector::todayClicked);
}

void CalendarSelector::dateSelected(QDate d)
{
    emit Sig_dateSelected(d);
}

void CalendarSelector::todayClicked()
{
    emit Sig_dateSelected(QDate::currentDate());
}

void CalendarSelector::showEvent(QShowEvent* event)
{
    // The pop-up is hidden and shown again rather than rebuilt, so a flag left over from the last
    // showing would block closing on an activation change.
    m_entered = false;
    QWidget::showEvent(event);
}

bool CalendarSelector::closesOnActivationChange()
{
    // Under X11 the window manager activates and deactivates the shown pop-up by itself, not the
    // user: there it closes only through the pointer.
    return QGuiApplication::platformName() != QLatin1String("xcb");
}

void CalendarSelector::closeByItself()
{
    hide();
    emit Sig_out();
}

bool CalendarSelector::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
        m_entered = true;
        break;
    case QEvent::Leave:
        closeByItself();
        // The event ends here and does not reach `QWidget::event`.
        return true;
    case QEvent::ActivationChange:
        if (!m_entered && closesOnActivationChange()) {
            closeByItself();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

} // namespace harvane
