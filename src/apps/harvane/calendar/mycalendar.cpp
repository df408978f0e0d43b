/*
 * Shows a month of day buttons and turns mouse events into a hover mark, a day tip and a menu for
 * creating, editing or deleting meetings. fillMonth rebuilds the buttons together with two maps,
 * cell to date and date to rectangle, in which hovering and the tip look up their day. Hovering
 * sets m_hoveredIndex, m_contextDate and tipDate; a right click then works on that date, loads
 * m_contextEntries for it and keeps the phone's serial for the menu's actions. The container
 * supplies the entries, and its signals refill the month or drop its marks.
 */
#include "harvane/calendar/mycalendar.h"

#include "harvane/base/util.h"
#include "harvane/calendar/calendarcontainer.h"
#include "harvane/calendar/customaction.h"
#include "harvane/calendar/dayactionstip.h"
#include "harvane/calendar/devicetypes.h"
#include "harvane/calendar/meetingeditor.h"
#include "harvane/dialogs/messagebox/messagebox.h"
#include "harvane/mainwindow/mainwindow.h"
#include "harvane/phonepane/phoneselector.h"
#include "harvane/statuspane/statuspane.h"
#include "harvane/widgets/monthgrid.h"
#include "harvane/widgets/monthlabel.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSemaphore>
#include <QStyle>

namespace harvane {
namespace {

// Stands for "no day". It is itself a valid QDate, so isValid() does not detect it and code has to
// compare with it.
const QDate kNoDate(1900, 1, 1);
constexpr int kMenuLabelWidth = 150;
// Where the day grid lies in this widget: each cell 17 pixels high and 18 apart.
constexpr int kCellLeft = 2;
// Equals the form's rows above the days: 15 for the navigation row, 17 for the day names and 3 for
// the separator. A change of those heights has to be repeated here.
constexpr int kCellTop = 35;
constexpr int kCellStepX = 18;
constexpr int kCellSide = 17;

bool isChinese()
{
    return QellUtil::currentLanguage().startsWith(QLatin1String("chi"));
}

/// A menu shows "&" as a mnemonic; a subject from the phone shows as it stands.
QString menuLabel(const MeetingRecord& record, const QFontMetrics& metrics)
{
    // A meeting without a subject is labelled with its order number, so that its menu entry is
    // never blank.
    const QString label =
        record.subject.isEmpty() ? QString::number(record.orderNumber) : record.subject;
    // Eliding comes before the doubling, so the extra "&" takes no part in the width and a cut
    // cannot split a pair: "R&D" is measured as three characters and then becomes "R&&D".
    return metrics.elidedText(label, Qt::ElideRight, kMenuLabelWidth)
        .replace(u'&', QStringLiteral("&&"));
}

/// Releases the hover lock on every way out of the hover handling.
class HoverGuard
{
public:
    // Does not wait: a hover event that arrives while another is being handled, even further up
    // the same thread's stack, gets a guard whose held() is false.
    explicit HoverGuard(QSemaphore& lock)
        : m_lock(lock)
        , m_held(lock.tryAcquire())
    {}
    ~HoverGuard()
    {
        // A guard that did not get the semaphore must not release it, or the count would rise
        // above 1 and let two handlings run at once.
        if (m_held)
            m_lock.release();
    }
    bool held() const { return m_held; }

private:
    QSemaphore& m_lock;
    bool m_held;
};

} // namespace

MyCalendar::MyCalendar(QWidget* parent)
    : QWidget(parent)
{
    setupUi(this);
    m_hoveredIndex = -1;
    // showMonth below fills these lists and places the days by firstDayOfWeek, so all three are
    // set before it. The lists copy only pointers; the buttons belong to the form.
    dayButtons = d;
    dayNameButtons = dn;
    firstDayOfWeek = 1;
    connect(prev, &QPushButton::clicked, this, &MyCalendar::goPrevM);
    connect(next, &QPushButton::clicked, this, &MyCalendar::goNextM);
    tipDate = kNoDate;
    shownDate = QDate::currentDate();
    showMonth(shownDate);
    m_tip = std::make_unique<DayActionsTip>(this, this);
    m_hoverLock = std::make_unique<QSemaphore>(1);
    if (QellCalendarContainer* pane = container()) {
        connect(pane, &QellCalendarContainer::Sig_refreshView, this, &MyCalendar::refreshView);
        connect(pane, &QellCalendarContainer::Sig_ClearAll, this, &MyCalendar::clearAll);
    }
    m_contextDate = kNoDate;
    // Asks Qt for hover events. handleHover uses m_tip and m_hoverLock without a null check, so
    // both are created before this.
    setAttribute(Qt::WA_Hover);
}

MyCalendar::~MyCalendar()
{
    // The tip goes first, while the owner it was given is still whole. The editors may already
    // have gone with the main window; their QPointers are null then, and deleting null does
    // nothing.
    m_tip.reset();
    delete m_editEntryEditor;
    delete m_newEntryEditor;
    m_contextEntries.clear();
}

// Looked up at each use and null while there is no main window or the window has no calendar
// container, so callers check the result.
QellCalendarContainer* MyCalendar::container()
{
    QellMainWindow* window = QellUtil::mainWindow();
    return window ? window->calendarContainer() : nullptr;
}

QString MyCalendar::monthName(int month)
{
    return QellUtil::longMonthName(month);
}

QString MyCalendar::dayName(int weekday)
{
    return QellUtil::longDayName(weekday);
}

// For a language code that begins with "chi" the date leads: 5 June 2011 gives "2011/6/5" and then
// the day's name.
QString MyCalendar::dayLabel(const QDate& date)
{
    if (isChinese()) {
        return QStringLiteral("%1/%2/%3 %4")
            .arg(date.year())
            .arg(date.month())
            .arg(date.day())
            .arg(dayName(date.dayOfWeek()));
    }
    return QStringLiteral("%1 %2 %3 %4")
        .arg(dayName(date.dayOfWeek()))
        .arg(date.day())
        .arg(monthName(date.month()))
        .arg(date.year());
}

int MyCalendar::weekdayColumn(int weekday) const
{
    // The namespace is spelled out because this method hides the free function of the same name;
    // without it the call would look for a two-argument member.
    return harvane::weekdayColumn(weekday, firstDayOfWeek);
}

void MyCalendar::showMonth(QDate d)
{
    setShownMonth(d);
    fillMonth(d, false);
}

void MyCalendar::resetMonth(QDate d)
{
    setShownMonth(d);
    fillMonth(d, true);
}

void MyCalendar::setShownMonth(const QDate& d)
{
    shownDate = d;
    // Qualified because the static method monthName of this class hides the form's label of that
    // name.
    Ui_MyCalendarUI::monthName->setElidedText(monthLabelText(d));
}

// Rebuilds both maps and all buttons for the month of the given date, but leaves shownDate and the
// caption alone. Callers that move to another month therefore call setShownMonth as well.
void MyCalendar::fillMonth(QDate d, bool withoutMarks)
{
    m_dayRects.clear();
    m_cellDates.clear();
    const MonthGrid grid = monthGrid(d, firstDayOfWeek);
    // With withoutMarks set, the test stops before hasEntries and the container is not asked at
    // all.
    fillMonthButtons(dayButtons, grid,
                     [&](const QDate& date) { return !withoutMarks && hasEntries(date); });
    for (int cell = 0; cell < kMonthGridCells; ++cell) {
        const QDate& date = grid.dates[std::size_t(cell)];
        m_cellDates.insert(cell, date);
        if (grid.isInMonth(cell)) {
            const int row = cell / kWeekDays;
            const int column = cell % kWeekDays;
            // Only days of the month itself get a rectangle. Cell 16 is row 2, column 2, so it
            // starts at x = 18 * 2 + 2 = 38 and y = 17 * 2 + 35 = 69.
            m_dayRects.insert(date, QRect(kCellStepX * column + kCellLeft,
                                          kCellSide * row + kCellTop, kCellSide, kCellSide));
        }
    }
    // Weekdays run from 1 for Monday to 7 for Sunday, as in QDate; weekdayColumn moves each letter
    // to the column that firstDayOfWeek gives it.
    for (int weekday = 1; weekday <= kWeekDays; ++weekday)
        dayNameButtons[weekdayColumn(weekday)]->setText(QellUtil::dayLetter(weekday));
    // Style rules that depend on dynamic properties are not evaluated again when a property
    // changes; unpolish and polish force that.
    QApplication::style()->unpolish(this);
    QApplication::style()->polish(this);
    QWidget::update();
}

// Asks the container through the same call that fills the tip and looks only at whether any line
// came back. Without a container no day counts as having entries.
bool MyCalendar::hasEntries(QDate d)
{
    QellCalendarContainer* pane = container();
    if (!pane)
        return false;
    QList<TipLine> lines;
    pane->dayTipLines(d, &lines, dayLabel(tipDate.isValid() ? tipDate : kNoDate));
    return !lines.isEmpty();
}

void MyCalendar::goNextM()
{
    // addMonths cuts the day down to a shorter month, so 31 January leads to 28 or 29 February and
    // no month is skipped. The lower day then stays for the following months.
    showMonth(shownDate.addMonths(1));
}

void MyCalendar::goPrevM()
{
    showMonth(shownDate.addMonths(-1));
}

void MyCalendar::refreshView()
{
    fillMonth(shownDate, false);
}

// Only sets the mark, never removes it; taking marks away needs fillMonth. A date outside the 42
// cells changes nothing, while a neighbouring month's day that is on show is marked too.
void MyCalendar::refreshDayState(QDate d)
{
    for (int cell = 0; cell < kMonthGridCells; ++cell) {
        if (m_cellDates.value(cell) == d) {
            setStyleState(dayButtons[cell], "hasActions", QStringLiteral("1"));
            return;
        }
    }
}

void MyCalendar::clearAll()
{
    fillMonth(shownDate, true);
}

// Keeps the hover mark on one button at most: the old one is cleared before the new one is set. A
// null button, or one outside the shown month, is not marked and leaves m_hoveredIndex at -1.
void MyCalendar::enableHover(QPushButton* who)
{
    if (m_hoveredIndex != -1 && m_hoveredIndex < dayButtons.size()) {
        QPushButton* current = dayButtons[m_hoveredIndex];
        if (current == who)
            return;
        setStyleState(current, "hoverEnabled", QStringLiteral("0"));
        current->update();
    }
    m_hoveredIndex = -1;
    const int index = int(dayButtons.indexOf(who));
    if (index < 0 || who->property("hoverEnabled").toString() == QLatin1String("1")
        || who->property("inMonth").toString() != QLatin1String("true"))
        return;
    setStyleState(who, "hoverEnabled", QStringLiteral("1"));
    m_hoveredIndex = index;
    who->update();
}

bool MyCalendar::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::HoverMove:
    case QEvent::ToolTip:
        // The event stops here, so Qt's own tool tip handling does not run beside the day tip.
        return handleHover();
    case QEvent::HoverLeave:
        enableHover(nullptr);
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(e)->button() == Qt::RightButton)
            return handleRightClick(e);
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

void MyCalendar::closeContextMenu()
{
    if (!m_contextMenu)
        return;
    // A menu entry's action may still run in a dialog of its own, inside the menu's loop.
    m_contextMenu->close();
    m_contextMenu->deleteLater();
    m_contextMenu = nullptr;
}

// Finds the day under the cursor, moves the mark to it and shows its tip. The event counts as
// handled on every path, also when nothing changes.
bool MyCalendar::handleHover()
{
    const HoverGuard guard(*m_hoverLock);
    if (!guard.held())
        return true;
    const QPoint cursor = QCursor::pos();
    for (QPushButton* button : std::as_const(dayButtons)) {
        // The cursor position is in screen coordinates, so each button's rectangle is mapped to
        // the screen before the test.
        if (QRect(button->mapToGlobal(QPoint(0, 0)), button->size()).contains(cursor)) {
            enableHover(button);
            break;
        }
    }
    closeContextMenu();
    if (m_hoveredIndex == -1)
        return true;
    m_contextDate = m_cellDates.value(m_hoveredIndex);
    // Moves within one day end here, so the visible tip is not set up again for each mouse event.
    if (tipDate == m_contextDate && m_tip->isVisible())
        return true;
    // getDayActions answers for tipDate, so the new day has to be stored before the tip is shown.
    tipDate = m_contextDate;
    if (tipDate == kNoDate) {
        m_tip->hide();
        return true;
    }
    QellMainWindow* window = QellUtil::mainWindow();
    if (!window)
        return true;
    if (QellStatusPane* status = window->statusPane())
        status->showTemporaryText(tr("To edit meeting entries, right-click on the date.",
                                     "Status message for add,delete and edit meeting"));
    m_tip->alignToWindow = true;
    m_tip->windowX = window->x();
    m_tip->show();
    return true;
}

// Builds the menu for the day that hovering last stored in m_contextDate, not for the click's own
// position. Without a phone selector the event gets the default handling; without a marked day it
// is swallowed.
bool MyCalendar::handleRightClick(QEvent* e)
{
    QellMainWindow* window = QellUtil::mainWindow();
    QellPhoneSelector* selector = window ? window->phoneSelector() : nullptr;
    if (!selector)
        return QWidget::event(e);
    m_tip->hide();
    if (m_hoveredIndex == -1)
        return true;
    m_contextEntries.clear();
    if (QellCalendarContainer* pane = container())
        pane->meetingRecords(m_contextDate, &m_contextEntries);
    closeContextMenu();
    // Kept from the moment of the click, so the menu's actions go to this phone even if the
    // selection changes while a dialog is open.
    m_menuSerial = selector->selectedSerial();
    buildContextMenu();
    // exec runs an event loop in which a hover may call closeContextMenu and set m_contextMenu to
    // null, so the pointer is not used afterwards. A menu that was not closed that way stays until
    // the next hover or right click.
    m_contextMenu->exec(QCursor::pos());
    e->accept();
    return true;
}

void MyCalendar::buildContextMenu()
{
    m_contextMenu = new QMenu(this);
    m_contextMenu->setProperty("themeRole", QStringLiteral("genericMenu"));
    m_contextMenu->addAction(tr("New meeting", "Menu item, keep it short"), this,
                             &MyCalendar::newMeeting);
    if (m_contextEntries.isEmpty())
        return;
    QMenu* edit = m_contextMenu->addMenu(tr("Edit", "Menu item, keep it short"));
    QMenu* remove = m_contextMenu->addMenu(tr("Delete", "Menu item, keep it short"));
    edit->setProperty("themeRole", QStringLiteral("genericMenu"));
    remove->setProperty("themeRole", QStringLiteral("genericMenu"));
    const QFontMetrics metrics(m_contextMenu->font());
    // The order number is what the actions hand back, and editMeeting and deleteMeeting read it as
    // a position counted from 1. The records must therefore be numbered 1, 2, 3 in list order.
    for (const MeetingRecord& record : std::as_const(m_contextEntries)) {
        const QString label = menuLabel(record, metrics);
        addEntryAction(edit,
                       tr("Edit item %1",
                          "Menu item, %1 is the item order or number (1,2,3...), keep it short"),
                       label, record.orderNumber, &MyCalendar::editMeeting);
        addEntryAction(remove,
                       tr("Delete item %1",
                          "Menu item, %1 is the item order or number (1,2,3...), keep it short"),
                       label, record.orderNumber, &MyCalendar::deleteMeeting);
    }
}

void MyCalendar::addEntryAction(QMenu* menu, const QString& text, const QString& label,
                                int orderNumber, void (MyCalendar::*slot)(int))
{
    // The menu is the action's parent and deletes it; addAction alone would not take ownership.
    auto* action = new CustomAction(text.arg(label, 0, QLatin1Char(' ')), menu);
    action->index = orderNumber;
    connect(action, &QAction::triggered, action, &CustomAction::doTriggered);
    connect(action, &CustomAction::Sig_itemActivated, this, slot);
    menu->addAction(action);
}

MeetingEditor* MyCalendar::prepareEditor(QPointer<MeetingEditor>& editor, int editMode)
{
    // The mode counts only when the editor is created, so each pointer has to be passed with the
    // same mode every time: 0 for new entries, 1 for edits. The alarm states are set on every call
    // because the phone may differ from last time.
    if (!editor)
        editor = new MeetingEditor(QellUtil::mainWindow(), editMode);
    editor->setAlarmStates(hasNoSilentAlarm(int(QellUtil::deviceType(m_menuSerial))));
    return editor;
}

void MyCalendar::refreshContainer()
{
    if (QellCalendarContainer* pane = container())
        pane->doRefresh();
}

void MyCalendar::newMeeting()
{
    MeetingEditor* editor = prepareEditor(m_newEntryEditor, 0);
    // The editor is reused, so a blank entry replaces whatever the last use left before the
    // clicked day is set.
    editor->setEntry(0, QDate(), QTime(), QDate(), QTime(), QString(), QString(), QString(),
                     QDate(), QTime());
    editor->setPhone(m_menuSerial);
    editor->setDate(m_contextDate);
    editor->descriptionAsSubject =
        int(QellUtil::deviceType(m_menuSerial)) == kPhoneWithDescriptionAsSubject;
    if (editor->exec() == QDialog::Accepted)
        refreshContainer();
}

void MyCalendar::editMeeting(int index)
{
    if (index < 1 || index > m_contextEntries.size())
        return;
    const MeetingRecord record = m_contextEntries[index - 1];
    MeetingEditor* editor = prepareEditor(m_editEntryEditor, 1);
    editor->setPhone(m_menuSerial);
    editor->setDate(m_contextDate);
    editor->descriptionAsSubject =
        int(QellUtil::deviceType(m_menuSerial)) == kPhoneWithDescriptionAsSubject;
    editor->setEntry(record.alarmIndex, record.startDate, record.originalStartTime, record.endDate,
                     record.originalEndTime, record.subject, record.location, record.details,
                     record.alarmDate, record.alarmTime);
    editor->entryItemId = record.itemId;
    if (editor->exec() == QDialog::Accepted)
        refreshContainer();
}

void MyCalendar::deleteMeeting(int index)
{
    if (index < 1 || index > m_contextEntries.size())
        return;
    // A copy, because the record is read again after the confirmation dialog has run its event
    // loop, and so does not depend on m_contextEntries staying as it was.
    const MeetingRecord record = m_contextEntries[index - 1];
    QellMessageBox confirm(this);
    confirm.setButtons(QellMessageBox::ButtonYes | QellMessageBox::ButtonNo);
    confirm.setText(tr("Are you sure you want to permanently delete the selected item?"));
    // Any answer but 1 returns before the phone is touched.
    if (confirm.exec() != 1)
        return;
    QellCalendarContainer* pane = container();
    const bool deleted = pane && pane->deleteEntry(int(record.itemId), m_menuSerial);
    // The message box shows rich text: the subject from the phone shows as it stands.
    const QString item =
        record.subject.toHtmlEscaped() + QStringLiteral(" (") + QString::number(index) + u')';
    const QString text = deleted ? tr("Item %1 deleted.", "%1 is the item order/number")
                                 : tr("Failed to detete item %1.", "%1 is the item order/number");
    QellMessageBox result(this);
    result.setText(text.arg(item, 0, QLatin1Char(' ')));
    result.exec();
    refreshContainer();
}

// Without a container both outputs stay as the caller set them. A day outside the shown month has
// no stored rectangle and gives an empty one.
void MyCalendar::getDayActions(QList<TipLine>* lines, QRect* hotRect)
{
    QellCalendarContainer* pane = container();
    if (!pane)
        return;
    pane->dayTipLines(tipDate, lines, dayLabel(tipDate));
    *hotRect = m_dayRects.value(tipDate, QRect(0, 0, 0, 0));
}

} // namespace harvane
