/*
 * Copies an entry's values into the widgets that setupFrame built and then hands control to the
 * slots. Each widget gets its value first and its connection second, so that loading does not run
 * the slots and write back into the entry or shift dependent fields. Rows that do not apply, such
 * as the alarm moment of an entry without an alarm, are hidden on the way. The frame is sized
 * last, when the visible rows are settled.
 */
#include "almery/editor/calendaritemframe.h"
#include "almery/editor/entryeditor.h"
#include "almery/editor/textedit.h"
#include "almery/model/calendaritem.h"
#include "almery/model/recurrence.h"
#include "almery/widgets/dateeditpopup.h"
#include "almery/widgets/timeedit.h"
#include "corbane/filedialogs/lineedit.h"

#include <QComboBox>
#include <QLabel>

namespace {

// Both the index and the item data of the two choices in comboRecurrenceIndefinite.
constexpr int kIndefinitely = 0;
constexpr int kUntilDate = 1;

} // namespace

// Meant for a single call after setupFrame: each run adds the connections again, so after a second
// one every change would reach its slot twice.
void CCalendarItemFrame::loadFromItem(const CCalendarItem& item)
{
    if (!m_setUp) {
        qWarning("CCalendarItemFrame::loadFromItem() ERROR. setupFrame() method needs to be "
                 "called first.");
        return;
    }
    loadTexts(item);
    loadBirth(item);
    loadAlarm(item);
    loadDates(item);
    loadRecurrence(item);
    m_loaded = true;
    // Comes after all loading, because hidden rows do not count towards the size hint.
    updateFrameSize();
}

void CCalendarItemFrame::loadTexts(const CCalendarItem& item)
{
    if (lineEditSubject) {
        lineEditSubject->setText(item.subject());
        // textEdited reports only what the user types, not setText.
        connect(lineEditSubject, &QLineEdit::textEdited, this,
                &CCalendarItemFrame::onSubjectChanged);
    }
    if (lineEditLocation) {
        lineEditLocation->setText(item.location());
        connect(lineEditLocation, &QLineEdit::textEdited, this,
                &CCalendarItemFrame::onLocationChanged);
    }
    if (textEditDescription) {
        textEditDescription->setPlainText(item.description());
        // textChanged also fires for setPlainText, so here the order matters: connected earlier,
        // onInfoChanged would write the description back while it is being loaded.
        connect(textEditDescription, &QTextEdit::textChanged, this,
                &CCalendarItemFrame::onInfoChanged);
    }
}

void CCalendarItemFrame::loadBirth(const CCalendarItem& item)
{
    if (comboYearOfBirth) {
        // A birthday keeps its year of birth as a number in the description; the start date may
        // carry a later year, see floorOfDates.
        bool isNumber = false;
        const int year = item.description().toInt(&isNumber);
        // The list starts with the current year, so in 2024 the year 1990 gives index 34. Text
        // that is no number, or a year outside the list, leaves nothing selected.
        comboYearOfBirth->setCurrentIndex(isNumber ? QDate::currentDate().year() - year : -1);
        connect(comboYearOfBirth, &QComboBox::currentIndexChanged, this,
                &CCalendarItemFrame::onComboBoxYearOfBirth);
    }
    const QDate start = item.startDateTime().date();
    if (comboMonthOfBirth) {
        comboMonthOfBirth->setCurrentIndex(start.month() - 1);
        connect(comboMonthOfBirth, &QComboBox::currentIndexChanged, this,
                &CCalendarItemFrame::onComboBoxMonthOfBirth);
    }
    if (comboDayOfBirth) {
        comboDayOfBirth->setCurrentIndex(start.day() - 1);
        // Cuts from the end, below the day just selected: for a February with 28 days the items
        // 31, 30 and 29 go. Done before connecting, so the slot stays quiet.
        while (comboDayOfBirth->count() > start.daysInMonth())
            comboDayOfBirth->removeItem(comboDayOfBirth->count() - 1);
        connect(comboDayOfBirth, &QComboBox::currentIndexChanged, this,
                &CCalendarItemFrame::onComboBoxDayOfBirth);
    }
}

void CCalendarItemFrame::loadAlarm(const CCalendarItem& item)
{
    if (comboAlarmState) {
        // The items follow the state values, which makes the index the state minus one. On a
        // limited phone the silent item is missing, so "With Tone" lies one place earlier.
        int index = item.alarmState() - 1;
        if (m_limitedDevice && item.alarmState() == CCalendarItem::AlarmWithTone)
            index = CCalendarItem::AlarmWithTone - 2;
        comboAlarmState->setCurrentIndex(index);
        if (item.alarmState() == CCalendarItem::AlarmNotSet)
            showAlarmMoment(false);
        connect(comboAlarmState, &QComboBox::currentIndexChanged, this,
                &CCalendarItemFrame::onAlarmStateChange);
    }
    if (alarmDate) {
        // An entry without an alarm has no valid date; the widget then keeps the date it already
        // shows.
        if (item.alarmDateTime().date().isValid())
            alarmDate->setDate(item.alarmDateTime().date());
        connect(alarmDate, &CDateEditPopup::dateChanged, this,
                &CCalendarItemFrame::onAlarmDateChanged);
    }
    if (alarmTime) {
        alarmTime->setTime(item.alarmDateTime().time());
        connect(alarmTime, &QTimeEdit::timeChanged, this, &CCalendarItemFrame::onAlarmTimeChanged);
    }
}

// Start and end are filled independently. Were the start connected before its value is set,
// onStartDateChanged or onStartTimeChanged would move the end and the alarm in the entry.
void CCalendarItemFrame::loadDates(const CCalendarItem& item)
{
    if (startDate) {
        if (item.startDateTime().date().isValid())
            startDate->setDate(item.startDateTime().date());
        connect(startDate, &CDateEditPopup::dateChanged, this,
                &CCalendarItemFrame::onStartDateChanged);
    }
    if (startTime) {
        startTime->setTime(item.startDateTime().time());
        connect(startTime, &QTimeEdit::timeChanged, this, &CCalendarItemFrame::onStartTimeChanged);
    }
    if (endDate) {
        if (item.endDateTime().date().isValid())
            endDate->setDate(item.endDateTime().date());
        connect(endDate, &CDateEditPopup::dateChanged, this, &CCalendarItemFrame::onEndDateChanged);
    }
    if (endTime) {
        endTime->setTime(item.endDateTime().time());
        connect(endTime, &QTimeEdit::timeChanged, this, &CCalendarItemFrame::onEndTimeChanged);
    }
}

void CCalendarItemFrame::loadRecurrence(const CCalendarItem& item)
{
    bool showDetails = comboRecurrenceState != nullptr;
    // The type number doubles as the index in the list of types.
    const int typeIndex = almery::recurrenceType(item.recurrence());
    if (comboRecurrenceState) {
        comboRecurrenceState->setCurrentIndex(typeIndex);
        showDetails = typeIndex != almery::kRecurrenceNone;
        connect(comboRecurrenceState, &QComboBox::currentIndexChanged, this,
                &CCalendarItemFrame::onRecurrenceTypeChange);
    }
    if (comboRecurrenceInterval) {
        // Shortens the list from its first length to what the phone allows for this type, before
        // an item is selected.
        comboRecurrenceInterval->setMaxCount(intervalMaximum(item.recurrence()));
        // Interval n sits at index n - 1, and a stored 0 counts as 1: 0 and 1 both give index 0, 2
        // gives index 1.
        comboRecurrenceInterval->setCurrentIndex(std::max(item.interval(), 1) - 1);
        comboRecurrenceInterval->setVisible(showDetails);
        labelRecurrenceInterval->setVisible(showDetails);
        connect(comboRecurrenceInterval, &QComboBox::currentIndexChanged, this,
                &CCalendarItemFrame::onRecurrenceIntervalChange);
    }
    bool showEnd = false;
    if (comboRecurrenceIndefinite) {
        const bool hasEnd =
            item.recurrenceEndDate().isValid() && !item.recurrenceEndDate().isNull();
        comboRecurrenceIndefinite->setCurrentIndex(hasEnd ? kUntilDate : kIndefinitely);
        comboRecurrenceIndefinite->setVisible(showDetails);
        labelRecurrenceIndefinite->setVisible(showDetails);
        // The end date shows only for an entry that repeats and also has an end.
        showEnd = showDetails && hasEnd;
        connect(comboRecurrenceIndefinite, &QComboBox::currentIndexChanged, this,
                &CCalendarItemFrame::onRecurrenceIndefiniteChange);
    }
    if (recurrenceEndDate) {
        if (item.recurrenceEndDate().date().isValid())
            recurrenceEndDate->setDate(item.recurrenceEndDate().date());
        showRecurrenceEnd(showEnd);
        connect(recurrenceEndDate, &CDateEditPopup::dateChanged, this,
                &CCalendarItemFrame::onRecurrenceDateChanged);
    }
}

// Takes the whole recurrence word and reduces it to its type, because the phone's limit differs by
// type.
int CCalendarItemFrame::intervalMaximum(std::uint32_t word) const
{
    return CEntryEditor::recurrenceMaxInterval(m_fieldInfo, almery::recurrenceType(word));
}

// The pointers are null when the entry has no alarm field, hence the test for each.
void CCalendarItemFrame::showAlarmMoment(bool visible)
{
    for (QWidget* widget : std::initializer_list<QWidget*>{alarmDate, alarmTime, labelAlarmTime}) {
        if (widget)
            widget->setVisible(visible);
    }
}

void CCalendarItemFrame::showRecurrenceEnd(bool visible)
{
    for (QWidget* widget :
         std::initializer_list<QWidget*>{recurrenceEndDate, labelRecurrenceEndDate}) {
        if (widget)
            widget->setVisible(visible);
    }
}

// Takes the size from the current contents and is therefore called after each showing or hiding of
// rows. A Meeting is not shrunk below the size it already has; the other kinds follow the size
// hint in height.
void CCalendarItemFrame::updateFrameSize()
{
    QSize size = sizeHint();
    bool forceMinimum = true;
    if (mp_item && mp_item->type() == CCalendarItem::Meeting) {
        if (size.width() < width()) {
            size.setWidth(width());
            forceMinimum = false;
        } else {
            forceMinimum = true;
        }
        if (size.height() < height()) {
            size.setHeight(height());
            forceMinimum = false;
        } else {
            forceMinimum = true;
        }
    }
    // Without the description nothing in the frame can use more height, so the maximum is set to
    // the present width and the computed height.
    if (!textEditDescription) {
        size.setWidth(width());
        setMaximumSize(size);
    }
    if (forceMinimum)
        setMinimumSize(size);
    resize(size);
    repaint();
    // Emitted last, so that receivers find the frame at its new size.
    emit ResizeEvent(forceMinimum);
}
