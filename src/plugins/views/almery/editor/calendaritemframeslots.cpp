/*
 * Writes each change the user makes into the entry and brings the dependent fields into line. A
 * new start moves the end and the alarm, a new recurrence type rebuilds the recurrence word, and
 * the birth lists act through onStartDateChanged. Setting a widget from here can run that widget's
 * own slot, so the handlers must tolerate being entered again with values that are already stored.
 * All of them need the entry given to setupFrame.
 */
#include "almery/editor/calendaritemframe.h"
#include "almery/editor/textedit.h"
#include "almery/model/calendaritem.h"
#include "almery/model/recurrence.h"
#include "almery/widgets/dateeditpopup.h"
#include "almery/widgets/timeedit.h"

#include <QComboBox>
#include <QLabel>

namespace {

// Fifteen minutes before the start.
constexpr int kAlarmLeadSeconds = 900;
// Added to the start of a birthday, so a start at 00:00 gives an alarm at 08:00 the same day.
constexpr int kBirthdayAlarmSeconds = 8 * 60 * 60;
constexpr int kBirthdayAlarmHour = 8;
/// Before this year a phone with the full calendar takes no date.
constexpr int kEarliestYear = 1981;
constexpr std::uint32_t kTypeMask = 0xFF;

// Keeps the time of day; the result is in local time, whatever the moment used before.
QDateTime withDate(const QDateTime& moment, const QDate& date)
{
    return QDateTime(date, moment.time());
}

QDateTime withTime(const QDateTime& moment, const QTime& time)
{
    return QDateTime(moment.date(), time);
}

} // namespace

bool CCalendarItemFrame::isBirthday() const
{
    return mp_item->type() == CCalendarItem::Birthday;
}

// Moves an early date into the first accepted year and keeps month and day: 10 May 1975 becomes 10
// May 1981. A limited phone gets the date unchanged.
QDate CCalendarItemFrame::floorOfDates(QDate date) const
{
    if (!m_limitedDevice && date.year() < kEarliestYear)
        return QDate(kEarliestYear, date.month(), date.day());
    return date;
}

void CCalendarItemFrame::onSubjectChanged(QString text)
{
    mp_item->setSubject(text);
}

void CCalendarItemFrame::onLocationChanged(QString text)
{
    mp_item->setLocation(text);
}

void CCalendarItemFrame::onInfoChanged()
{
    QString text = textEditDescription->toPlainText();
    // The editor separates lines with a single line feed, while the entry gets carriage return and
    // line feed: two lines of one letter each are stored as four characters.
    mp_item->setDescription(text.replace('\n', "\r\n"));
}

// Builds the recurrence word anew from the index, which is the type, so weekdays and step of the
// former type are gone. Interval, end date and visible rows are then set to match.
void CCalendarItemFrame::onRecurrenceTypeChange(int index)
{
    std::uint32_t word = static_cast<std::uint32_t>(index);
    if (index != almery::kRecurrenceNone) {
        // A weekly word also names its weekday, taken from the start date.
        if (index == almery::kRecurrenceWeekly)
            almery::addRecurrenceWeekday(word, mp_item->startDateTime().date().dayOfWeek());
        if (m_fields.testFlag(FieldRecurrenceInterval)) {
            const int maximum = intervalMaximum(word);
            setIntervalLabelText(word);
            // Must come before the interval is read: a lower limit can remove the selected number
            // and so change the selection.
            fillIntervalCombo(maximum);
            comboRecurrenceInterval->show();
            labelRecurrenceInterval->show();
            const int interval = comboRecurrenceInterval->currentData().toInt();
            // The word has eight bits for the step; the interval field keeps the whole number.
            almery::setRecurrenceStep(word, interval);
            mp_item->setInterval(interval);
        } else {
            almery::setRecurrenceStep(word, 1);
            mp_item->setInterval(1);
        }
        comboRecurrenceIndefinite->show();
        labelRecurrenceIndefinite->show();
        if (comboRecurrenceIndefinite->currentIndex() == 1) {
            // Keeps an end that is already stored; otherwise the series first ends with the entry
            // itself.
            const QDateTime end = mp_item->recurrenceEndDate().isValid()
                                      ? mp_item->recurrenceEndDate()
                                      : mp_item->endDateTime();
            // Stored before the widget is set, so that onRecurrenceDateChanged finds a valid
            // moment whose time it can keep.
            mp_item->setRecurrenceEndDate(end);
            recurrenceEndDate->setDate(end.date());
            showRecurrenceEnd(true);
        } else {
            showRecurrenceEnd(false);
            // An invalid moment stands for a series without end.
            mp_item->setRecurrenceEndDate(QDateTime());
        }
        updateFrameSize();
    } else {
        if (comboRecurrenceInterval) {
            comboRecurrenceInterval->hide();
            labelRecurrenceInterval->hide();
        }
        comboRecurrenceIndefinite->hide();
        labelRecurrenceIndefinite->hide();
        showRecurrenceEnd(false);
        mp_item->setRecurrenceEndDate(QDateTime());
        updateFrameSize();
    }
    // Written last, so it replaces whatever onRecurrenceIntervalChange stored while the interval
    // list was being refilled.
    mp_item->setRecurrence(word);
    // Exceptions belong to the dates of the former series and do not carry over to the new one.
    mp_item->clearExceptionDates();
}

void CCalendarItemFrame::onRecurrenceIndefiniteChange(int index)
{
    const bool indefinite = comboRecurrenceIndefinite->itemData(index).toInt() == 0;
    if (indefinite) {
        mp_item->setRecurrenceEndDate(QDateTime());
    } else {
        const QDateTime end = mp_item->recurrenceEndDate().isValid() ? mp_item->recurrenceEndDate()
                                                                     : mp_item->endDateTime();
        recurrenceEndDate->setDate(end.date());
        // Follows the widget, so the complete moment with its time stands whatever the widget's
        // slot has stored.
        mp_item->setRecurrenceEndDate(end);
    }
    showRecurrenceEnd(!indefinite);
    updateFrameSize();
}

void CCalendarItemFrame::onRecurrenceIntervalChange(int index)
{
    const int interval = comboRecurrenceInterval->itemData(index).toInt();
    // Starts from the stored word, so type and weekdays survive and only the step changes.
    std::uint32_t word = mp_item->recurrence();
    almery::setRecurrenceStep(word, interval);
    mp_item->setRecurrence(word);
    mp_item->setInterval(interval);
}

void CCalendarItemFrame::onAlarmStateChange(int index)
{
    // Read from the item data, because the index of a state differs on a limited phone.
    const int state = comboAlarmState->itemData(index).toInt();
    if (state == CCalendarItem::AlarmNotSet) {
        showAlarmMoment(false);
        mp_item->setAlarm(CCalendarItem::AlarmNotSet, QDateTime());
        updateFrameSize();
        return;
    }
    if (!mp_item->alarmDateTime().isValid()) {
        // A first alarm lies 15 minutes before the start. For a birthday starting on 10 May at
        // 00:00 this gives 9 May 23:45; the hour is then set to 08:00 and a day added, which ends
        // at 10 May 08:00. The result depends on the start being at midnight.
        QDateTime moment = mp_item->startDateTime().addSecs(-kAlarmLeadSeconds);
        if (isBirthday())
            moment = QDateTime(moment.date(), QTime(kBirthdayAlarmHour, 0)).addDays(1);
        mp_item->setAlarm(state, moment);
    } else {
        // Changing between silent and tone keeps the chosen moment.
        mp_item->setAlarm(state, mp_item->alarmDateTime());
    }
    const QDateTime alarm = mp_item->alarmDateTime();
    alarmDate->setDate(alarm.date());
    alarmTime->setTime(alarm.time());
    showAlarmMoment(true);
    updateFrameSize();
}

// The description keeps the true year while the start date may be raised: on a phone with the full
// calendar, choosing 1975 stores "1975" but a start in 1981.
void CCalendarItemFrame::onComboBoxYearOfBirth(int index)
{
    const int year = comboYearOfBirth->itemData(index).toInt();
    mp_item->setDescription(QString::number(year));
    const QDate start = mp_item->startDateTime().date();
    modifyDOBCombo(floorOfDates(start.addYears(year - start.year())), start);
}

void CCalendarItemFrame::onComboBoxMonthOfBirth(int index)
{
    const int month = comboMonthOfBirth->itemData(index).toInt();
    const QDate start = mp_item->startDateTime().date();
    // addMonths shortens the day where needed, so 31 January becomes 28 or 29 February;
    // modifyDOBCombo then adjusts the day list.
    modifyDOBCombo(start.addMonths(month - start.month()), start);
}

void CCalendarItemFrame::onComboBoxDayOfBirth(int index)
{
    const int day = comboDayOfBirth->itemData(index).toInt();
    const QDate start = mp_item->startDateTime().date();
    const QDate chosen(start.year(), start.month(), day);
    // Stops the repeat when modifyDOBCombo selects the day itself, since the start has already
    // moved by then.
    if (chosen != start)
        onStartDateChanged(chosen);
}

void CCalendarItemFrame::modifyDOBCombo(const QDate& newDate, const QDate& oldDate)
{
    if (newDate == oldDate)
        return;
    onStartDateChanged(newDate);
    // Selects the shortened day before the list is cut, so the selected item is not among those
    // removed.
    if (newDate.day() != oldDate.day())
        comboDayOfBirth->setCurrentIndex(newDate.day() - 1);
    // Going from 31 to 28 days gives -3 and drops the last three items; the other way round 29, 30
    // and 31 are appended.
    const int difference = newDate.daysInMonth() - oldDate.daysInMonth();
    if (difference < 0) {
        comboDayOfBirth->setMaxCount(comboDayOfBirth->count() + difference);
    } else if (difference > 0) {
        const int count = comboDayOfBirth->count();
        comboDayOfBirth->setMaxCount(comboDayOfBirth->maxCount() + difference);
        for (int day = count + 1; day <= count + difference; ++day)
            comboDayOfBirth->addItem(QString::number(day), day);
    }
}

// Serves both the date widget and the birth lists. The entry keeps its length: with a start on 1
// May and an end on 3 May, moving the start to 4 May moves the end by three days to 6 May.
void CCalendarItemFrame::onStartDateChanged(QDate date)
{
    const QDateTime start = mp_item->startDateTime();
    QDateTime end = mp_item->endDateTime();
    const QDate day = floorOfDates(date);

    if (start.date() == end.date())
        end = withDate(end, day);
    else
        end = end.addDays(start.date().daysTo(day));

    const QDateTime newStart(day, start.time());
    mp_item->setStartDateTime(newStart);
    // A birthday is stored ending at its start and a memo one day later; other kinds take the
    // shifted end.
    if (isBirthday())
        mp_item->setEndDateTime(newStart);
    else if (mp_item->type() == CCalendarItem::Memo)
        mp_item->setEndDateTime(newStart.addDays(1));
    else
        mp_item->setEndDateTime(end);

    // The entry is updated before the widgets, because onEndDateChanged and onEndTimeChanged
    // combine the new part with the stored end.
    if (endDate)
        endDate->setDate(end.date());
    if (endTime)
        endTime->setTime(end.time());

    // An active alarm goes back to its standard distance from the new start, even if the user had
    // chosen another moment. The entry is not written here: the slots of the two alarm widgets
    // store the change.
    if (mp_item->alarmState() != CCalendarItem::AlarmNotSet) {
        const QDateTime alarm = isBirthday() ? newStart.addSecs(kBirthdayAlarmSeconds)
                                             : newStart.addSecs(-kAlarmLeadSeconds);
        if (alarmDate)
            alarmDate->setDate(alarm.date());
        if (alarmTime)
            alarmTime->setTime(alarm.time());
    }

    // Starts from the bare type, so the old weekday is dropped and the one of the new start takes
    // its place.
    const std::uint32_t type = mp_item->recurrence() & kTypeMask;
    if (type == almery::kRecurrenceWeekly) {
        std::uint32_t word = type;
        almery::addRecurrenceWeekday(word, day.dayOfWeek());
        almery::setRecurrenceStep(word, mp_item->interval());
        mp_item->setRecurrence(word);
    }
    // Shows the raised date if floorOfDates changed it. Entered again with this day, the method
    // finds a difference of zero and moves nothing.
    if (startDate)
        startDate->setDate(day);
}

// Keeps the length in the same way: 10:00 to 11:00 moved to 14:30 ends at 15:30. The end can pass
// midnight, as when 23:00 to 23:30 moves to 23:45 and ends at 00:15, so the end date is set too.
void CCalendarItemFrame::onStartTimeChanged(QTime time)
{
    const QDateTime start = mp_item->startDateTime();
    QDateTime end = mp_item->endDateTime();
    const QDateTime newStart = withTime(start, time);
    if (start.time() == end.time())
        end = withTime(end, time);
    else
        end = end.addSecs(start.secsTo(newStart));
    mp_item->setStartDateTime(newStart);
    mp_item->setEndDateTime(end);
    if (endDate)
        endDate->setDate(end.date());
    if (endTime)
        endTime->setTime(end.time());
    if (mp_item->alarmState() != CCalendarItem::AlarmNotSet) {
        const QDateTime alarm = newStart.addSecs(-kAlarmLeadSeconds);
        if (alarmDate)
            alarmDate->setDate(alarm.date());
        if (alarmTime)
            alarmTime->setTime(alarm.time());
    }
}

void CCalendarItemFrame::onEndDateChanged(QDate date)
{
    mp_item->setEndDateTime(withDate(mp_item->endDateTime(), date));
}

void CCalendarItemFrame::onEndTimeChanged(QTime time)
{
    mp_item->setEndDateTime(withTime(mp_item->endDateTime(), time));
}

// The widget hides the year for a birthday, so a day after the start is taken as the one in the
// year before: with a start on 10 May 2000, 20 December 2000 becomes 20 December 1999. The start
// day itself stays.
void CCalendarItemFrame::onAlarmDateChanged(QDate date)
{
    QDate day = date;
    if (!m_limitedDevice && isBirthday() && mp_item->startDateTime().date() < day)
        day = day.addYears(-1);
    mp_item->setAlarm(mp_item->alarmState(), withDate(mp_item->alarmDateTime(), day));
}

void CCalendarItemFrame::onAlarmTimeChanged(QTime time)
{
    mp_item->setAlarm(mp_item->alarmState(), withTime(mp_item->alarmDateTime(), time));
}

void CCalendarItemFrame::onRecurrenceDateChanged(QDate date)
{
    // The time comes from the stored end, which the slots that show this row set beforehand.
    mp_item->setRecurrenceEndDate(withDate(mp_item->recurrenceEndDate(), date));
}
