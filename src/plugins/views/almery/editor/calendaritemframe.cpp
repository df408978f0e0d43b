/*
 * Builds the editing widgets of one calendar entry from a set of field flags and lays them out in
 * a grid three columns wide. setupFrame stores the flags, the entry and the phone's id first, then
 * runs the build functions from top to bottom; each takes the shared row counter and leaves it at
 * the next free row. A widget whose flag is missing stays null, which is how the other methods see
 * that a field is absent. No field is connected to its slot here: loadFromItem does that once the
 * values are in.
 */
#include "almery/editor/calendaritemframe.h"

#include "almery/editor/entryeditor.h"
#include "almery/editor/textedit.h"
#include "almery/model/calendaritem.h"
#include "almery/model/calendartexts.h"
#include "almery/widgets/dateeditpopup.h"
#include "almery/widgets/timeedit.h"
#include "corbane/filedialogs/lineedit.h"
#include "corbane/services/systemdatetime.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>

namespace {

// The phone's ids of the text fields.
constexpr std::uint32_t kSubjectField = 768;
constexpr std::uint32_t kLocationField = 769;
constexpr std::uint32_t kDescriptionField = 770;

// Last entry of the year list, which runs downwards from the current year.
constexpr int kFirstYearOfBirth = 1900;
// The day list starts at full length; loadBirth cuts it to the length of the entry's month.
constexpr int kDaysInLongestMonth = 31;
// Length of the interval list before an entry is loaded; loadRecurrence then lowers it to the
// limit of the phone and type.
constexpr int kLongestInterval = 365;
constexpr int kComboMinimumWidth = 120;

// The disambiguation is the text itself behind a fixed prefix, so "Subject: " is looked up with
// "Label text: Subject: ". Rewording a label therefore changes both parts of its translation key.
QString labelText(const char* text)
{
    return QCoreApplication::translate("Label text", text,
                                       qPrintable(QStringLiteral("Label text: ") + text));
}

// The caller gives the disambiguation, because it does not follow from the text: "None" goes with
// "Recurrence type: None".
QString itemText(const char* text, const char* comment)
{
    return QCoreApplication::translate("Item text", text, comment);
}

// Lifts any maximum size as well, so afterwards only the policy and the minimum width restrict the
// widget.
void setPolicy(QWidget* widget, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical,
               int minimumWidth)
{
    widget->setSizePolicy(horizontal, vertical);
    widget->setMinimumSize(minimumWidth, 0);
    widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void setWide(QWidget* widget)
{
    setPolicy(widget, QSizePolicy::Expanding, QSizePolicy::Preferred, 0);
}

// MinimumExpanding treats the size hint as the smallest useful size, whereas the Expanding of
// setWide lets the widget shrink below it.
void setGrowing(QWidget* widget, int minimumWidth)
{
    setPolicy(widget, QSizePolicy::MinimumExpanding, QSizePolicy::Preferred, minimumWidth);
}

// Label of the interval row for one recurrence type. The disambiguation is worded differently from
// the text, so these labels cannot go through labelText.
struct IntervalLabel
{
    std::uint32_t type;
    const char* text;
    const char* comment;
};

// Type 0, no recurrence, has no row here; setIntervalLabelText then leaves the label as it is.
constexpr IntervalLabel kIntervalLabels[] = {
    {1, QT_TRANSLATE_NOOP("Label text", "Interval (days): "),
     "Label text: Recurrence Interval in days: "},
    {2, QT_TRANSLATE_NOOP("Label text", "Interval (weeks): "),
     "Label text: Recurrence Interval in weeks: "},
    {3, QT_TRANSLATE_NOOP("Label text", "Interval (months): "),
     "Label text: Recurrence Interval in months: "},
    {4, QT_TRANSLATE_NOOP("Label text", "Interval (years): "),
     "Label text: Recurrence Interval in years: "},
};

struct ComboItem
{
    const char* text;
    const char* comment;
    int data;
};

// A row's position must equal its data: loadRecurrence selects by type number and
// onRecurrenceTypeChange takes the index as the type, so Weekly has to stay at index 2.
constexpr ComboItem kRecurrenceTypes[] = {
    {QT_TRANSLATE_NOOP("Item text", "None"), "Recurrence type: None", 0},
    {QT_TRANSLATE_NOOP("Item text", "Daily"), "Recurrence type: Daily", 1},
    {QT_TRANSLATE_NOOP("Item text", "Weekly"), "Recurrence type: Weekly", 2},
    {QT_TRANSLATE_NOOP("Item text", "Monthly"), "Recurrence type: Monthly", 3},
    {QT_TRANSLATE_NOOP("Item text", "Yearly"), "Recurrence type: Yearly", 4},
};

} // namespace

CCalendarItemFrame::CCalendarItemFrame(QWidget* parent, Qt::WindowFlags flags)
    : QFrame(parent, flags)
    , mp_formats(CSystemDateTime::Instance())
{}

CCalendarItemFrame::~CCalendarItemFrame() = default;

// The entry is kept as a plain pointer and the slots write into it, so it must outlive the
// editing. The frame never deletes it.
void CCalendarItemFrame::setupFrame(Fields fields, CCalendarItem* item, const QString& imei,
                                    bool limitedDevice)
{
    if (m_setUp || m_loaded) {
        qWarning("CCalendarItemFrame::setupFrame() ERROR. Object already setup.");
        return;
    }
    // These members come before the build calls, which read the flags, the phone's id and the
    // entry.
    m_limitedDevice = limitedDevice;
    m_fields = fields;
    m_fieldInfo = imei;
    mp_item = item;
    // The interval row is not part of the constants for the kinds of entry but follows from the
    // recurrence flag: MeetingFields 0x11F07 becomes 0x31F07 on a phone with the full calendar.
    // fields() returns the extended set.
    if (!limitedDevice && fields.testFlag(FieldRecurrence))
        m_fields |= FieldRecurrenceInterval;

    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setObjectName("frameItem");
    mp_grid = new QGridLayout(this);
    mp_grid->setObjectName("gridLayout");
    // setSpacing sets both directions, so the smaller vertical value has to come after it.
    mp_grid->setSpacing(6);
    mp_grid->setHorizontalSpacing(6);
    mp_grid->setVerticalSpacing(3);
    mp_grid->setContentsMargins(12, 6, 12, 6);

    // The order of these calls is the order of the rows on screen.
    int row = 0;
    buildTexts(row);
    buildBirth(row);
    buildDates(row);
    buildAlarm(row);
    buildRecurrence(row);

    // Allows loadFromItem to run and blocks a second setup.
    m_setUp = true;
    resize(sizeHint());
    repaint();
}

QLabel* CCalendarItemFrame::createLabel(const char* name, const char* text, int minimumWidth)
{
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    label->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(true);
    label->setMinimumSize(minimumWidth, 0);
    // The interval label passes null, since its wording depends on the recurrence type and is set
    // separately.
    if (text)
        label->setText(labelText(text));
    return label;
}

QComboBox* CCalendarItemFrame::createCombo(const char* name)
{
    auto* combo = new QComboBox(this);
    combo->setObjectName(name);
    combo->setEditable(false);
    setGrowing(combo, kComboMinimumWidth);
    return combo;
}

CTimeEdit* CCalendarItemFrame::createTimeEdit(const char* name)
{
    auto* edit = new CTimeEdit(this);
    edit->setObjectName(name);
    setGrowing(edit, 0);
    edit->setCalendarPopup(false);
    edit->setDisplayFormat(mp_formats->getTimeFormat(false));
    return edit;
}

CDateEditPopup* CCalendarItemFrame::createDateEdit(const char* name)
{
    auto* edit = new CDateEditPopup(this);
    edit->setObjectName(name);
    setWide(edit);
    return edit;
}

// Label and editor each take a whole row across the three columns. With all three texts present,
// the subject uses rows 0 and 1, the location 2 and 3, the description 4 and 5, and the next field
// starts at row 6.
void CCalendarItemFrame::addTextRows(QLabel* label, QWidget* editor, int& row)
{
    mp_grid->addWidget(label, row, 0, 1, 3);
    mp_grid->addWidget(editor, row + 1, 0, 1, 3);
    row += 2;
}

void CCalendarItemFrame::buildTexts(int& row)
{
    if (m_fields.testFlag(FieldSubject)) {
        labelSubject = createLabel("labelSubject", "Subject: ");
        lineEditSubject = new CLineEdit(this);
        lineEditSubject->setObjectName("lineEditSubject");
        setGrowing(lineEditSubject, 0);
        // The limit depends on the phone, which the stored id names.
        lineEditSubject->setMaxLength(CEntryEditor::fieldMaxLength(m_fieldInfo, kSubjectField));
        lineEditSubject->setFocus();
        addTextRows(labelSubject, lineEditSubject, row);
    }
    if (m_fields.testFlag(FieldLocation)) {
        labelLocation = createLabel("labelLocation", "Location: ");
        lineEditLocation = new CLineEdit(this);
        lineEditLocation->setObjectName("lineEditLocation");
        setWide(lineEditLocation);
        lineEditLocation->setMaxLength(CEntryEditor::fieldMaxLength(m_fieldInfo, kLocationField));
        addTextRows(labelLocation, lineEditLocation, row);
    }
    if (m_fields.testFlag(FieldDescription)) {
        labelDescription = createLabel("labelDescription", "Description: ");
        textEditDescription = new CTextEdit(this);
        textEditDescription->setObjectName("textEditDescription");
        // The one field here that also grows in height; updateFrameSize caps the frame's height
        // when it is absent.
        setPolicy(textEditDescription, QSizePolicy::Expanding, QSizePolicy::Expanding, 0);
        textEditDescription->setMaxLength(
            CEntryEditor::fieldMaxLength(m_fieldInfo, kDescriptionField));
        // Tab moves on to the next field instead of being typed into the description.
        textEditDescription->setTabChangesFocus(true);
        // Lets eventFilter see when the description loses the focus.
        textEditDescription->installEventFilter(this);
        addTextRows(labelDescription, textEditDescription, row);
    }
}

void CCalendarItemFrame::buildBirth(int& row)
{
    if (m_fields.testFlag(FieldYearOfBirth)) {
        labelYearOfBirth = createLabel("labelYearOfBirth", "Year of Birth: ");
        comboYearOfBirth = createCombo("m_pComboBoxYearOfBirth");
        // Newest year first, so the index is the current year minus the year: in 2024, 1990 sits
        // at index 34. loadBirth relies on this.
        for (int year = QDate::currentDate().year(); year >= kFirstYearOfBirth; --year)
            comboYearOfBirth->addItem(QString::number(year), year);
        mp_grid->addWidget(labelYearOfBirth, row, 0, 1, 1);
        mp_grid->addWidget(comboYearOfBirth, row, 1, 1, 1);
        ++row;
    }
    if (m_fields.testFlag(FieldDateOfBirth)) {
        labelDateOfBirth = createLabel("labelDateOfBirth", "Date of Birth: ");
        comboMonthOfBirth = createCombo("m_pComboBoxMonthOfBirth");
        // Month and day both start at 1, so the index is the number minus one; loadBirth and
        // modifyDOBCombo count on it.
        for (int month = 1; month <= 12; ++month)
            comboMonthOfBirth->addItem(almery::longMonthName(month), month);
        comboDayOfBirth = createCombo("m_pComboBoxDayOfBirth");
        // Replaces the width that createCombo set, so the day stays narrow beside the month.
        setPolicy(comboDayOfBirth, QSizePolicy::Minimum, QSizePolicy::Preferred, 0);
        comboDayOfBirth->setInsertPolicy(QComboBox::InsertAtBottom);
        for (int day = 1; day <= kDaysInLongestMonth; ++day)
            comboDayOfBirth->addItem(QString::number(day), day);
        mp_grid->addWidget(labelDateOfBirth, row, 0, 1, 1);
        mp_grid->addWidget(comboMonthOfBirth, row, 1, 1, 1);
        mp_grid->addWidget(comboDayOfBirth, row, 2, 1, 1);
        ++row;
    }
}

void CCalendarItemFrame::buildDates(int& row)
{
    // Label, date and time are references to members, so a field whose flag is missing leaves its
    // member null.
    const auto build = [&](Field dateField, Field timeField, const char* labelName,
                           const char* text, const char* dateName, const char* timeName,
                           QLabel*& label, CDateEditPopup*& date, CTimeEdit*& time) {
        if (m_fields.testFlag(dateField)) {
            label = createLabel(labelName, text);
            date = createDateEdit(dateName);
            mp_grid->addWidget(label, row, 0, 1, 1);
            mp_grid->addWidget(date, row, 1, 1, 1);
            ++row;
        }
        // The date branch has already moved on, so row - 1 is the row it just filled. A time flag
        // therefore needs its date flag; the reverse is fine, as in MemoFields, which has dates
        // without times.
        if (m_fields.testFlag(timeField)) {
            time = createTimeEdit(timeName);
            mp_grid->addWidget(time, row - 1, 2, 1, 1);
        }
    };
    build(FieldStartDate, FieldStartTime, "labelStartTime", "Start Time: ", "startDate",
          "startTime", labelStartTime, startDate, startTime);
    build(FieldEndDate, FieldEndTime, "labelEndTime", "End Time: ", "endDate", "endTime",
          labelEndTime, endDate, endTime);
}

void CCalendarItemFrame::buildAlarm(int& row)
{
    if (!m_fields.testFlag(FieldAlarm))
        return;
    labelAlarmState = createLabel("labelAlarmState", "Alarm: ");
    comboAlarmState = createCombo("comboBoxAlarmState");
    // loadAlarm finds an item by its state minus one, so the items must stay in the order of the
    // state values.
    comboAlarmState->addItem(itemText("Not Set", "Item text: Alarm Not Set"),
                             CCalendarItem::AlarmNotSet);
    // Without this item "With Tone" moves up by one place. loadAlarm corrects its index for that,
    // and onAlarmStateChange reads the item data instead of the index.
    if (!m_limitedDevice)
        comboAlarmState->addItem(itemText("Silent", "Item text: Silent"),
                                 CCalendarItem::AlarmSilent);
    comboAlarmState->addItem(itemText("With Tone", "Item text: With Tone"),
                             CCalendarItem::AlarmWithTone);
    mp_grid->addWidget(labelAlarmState, row, 0, 1, 1);
    mp_grid->addWidget(comboAlarmState, row, 1, 1, 1);
    ++row;

    labelAlarmTime = createLabel("labelAlarmTime", "Alarm Time: ");
    alarmDate = createDateEdit("alarmDate");
    // An exact comparison, not a test of single flags: it holds because BirthdayFields has no
    // recurrence flag and so never gains the interval flag.
    if (m_fields == Fields::fromInt(BirthdayFields))
        alarmDate->setYearHidden(true);
    alarmTime = createTimeEdit("alarmTime");
    mp_grid->addWidget(labelAlarmTime, row, 0, 1, 1);
    mp_grid->addWidget(alarmDate, row, 1, 1, 1);
    mp_grid->addWidget(alarmTime, row, 2, 1, 1);
    ++row;
}

void CCalendarItemFrame::buildRecurrence(int& row)
{
    if (!m_fields.testFlag(FieldRecurrence))
        return;
    const auto addRow = [&](QLabel* label, QWidget* editor) {
        mp_grid->addWidget(label, row, 0, 1, 1);
        mp_grid->addWidget(editor, row, 1, 1, 1);
        ++row;
    };

    labelRecurrenceState = createLabel("labelRecurrenceState", "Repeat: ");
    comboRecurrenceState = createCombo("comboBoxRecurrenceState");
    for (const ComboItem& type : kRecurrenceTypes)
        comboRecurrenceState->addItem(itemText(type.text, type.comment), type.data);
    addRow(labelRecurrenceState, comboRecurrenceState);

    if (m_fields.testFlag(FieldRecurrenceInterval)) {
        labelRecurrenceInterval = createLabel("labelRecurrenceInterval", nullptr, 0);
        // Needs the label created just above. Without an entry, or with type 0, the label stays
        // empty until a type is chosen.
        setIntervalLabelText(mp_item ? mp_item->recurrence() : 0);
        comboRecurrenceInterval = createCombo("comboBoxRecurrenceInterval");
        fillIntervalCombo(kLongestInterval);
        addRow(labelRecurrenceInterval, comboRecurrenceInterval);
    }

    labelRecurrenceIndefinite = createLabel("labelRecurrenceIndefinite", "Repeat Indefinitely: ");
    comboRecurrenceIndefinite = createCombo("comboBoxRecurrenceIndefinite");
    const QString yes =
        QCoreApplication::translate("Button text", "Yes", "Text for a push button or tooltip.");
    const QString no =
        QCoreApplication::translate("Button text", "No", "Text for a push button or tooltip.");
    // Data 0 means no end and 1 means an end date, equal to the positions that loadRecurrence
    // selects.
    comboRecurrenceIndefinite->addItem(yes, 0);
    comboRecurrenceIndefinite->addItem(no, 1);
    addRow(labelRecurrenceIndefinite, comboRecurrenceIndefinite);

    labelRecurrenceEndDate = createLabel("labelRecurrenceEndDate", "Repeat Until: ");
    recurrenceEndDate = createDateEdit("recurrenceEndDate");
    addRow(labelRecurrenceEndDate, recurrenceEndDate);
}

// Only the low byte of the word holds the type; the rest can carry weekdays and the step, so it is
// masked off. A type without a row in the table keeps the old text.
void CCalendarItemFrame::setIntervalLabelText(std::uint32_t word)
{
    if (!labelRecurrenceInterval)
        return;
    for (const IntervalLabel& label : kIntervalLabels) {
        if (label.type == (word & 0xFF)) {
            labelRecurrenceInterval->setText(
                QCoreApplication::translate("Label text", label.text, label.comment));
            return;
        }
    }
}

// The list always holds 1, 2, 3 and so on, so the next number is the count plus one. Growing from
// 5 to 8 adds 6, 7 and 8; going from 365 to 12 makes setMaxCount drop the tail, and the loop adds
// nothing.
void CCalendarItemFrame::fillIntervalCombo(int maximum)
{
    comboRecurrenceInterval->setMaxCount(maximum);
    for (int interval = comboRecurrenceInterval->count() + 1; interval <= maximum; ++interval)
        comboRecurrenceInterval->addItem(QString::number(interval), interval);
}

void CCalendarItemFrame::setSubjectLabel(const QString& text)
{
    if (labelSubject)
        labelSubject->setText(text);
}

void CCalendarItemFrame::setInitialFocus()
{
    // Fallback for a frame without text fields; otherwise the first one that exists takes the
    // focus over.
    setFocus();
    for (QWidget* field :
         std::initializer_list<QWidget*>{lineEditSubject, lineEditLocation, textEditDescription}) {
        if (field) {
            field->setFocus();
            return;
        }
    }
}

// Drops the selection in the description when the focus leaves it, unless the pointer is over the
// editor. The event is passed on in either case, so the editor still handles the loss of focus
// itself.
bool CCalendarItemFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == textEditDescription && event->type() == QEvent::FocusOut
        && !textEditDescription->underMouse()) {
        // textCursor() returns a copy, so the change counts only once it is set back.
        QTextCursor cursor = textEditDescription->textCursor();
        cursor.clearSelection();
        textEditDescription->setTextCursor(cursor);
    }
    return QFrame::eventFilter(watched, event);
}
