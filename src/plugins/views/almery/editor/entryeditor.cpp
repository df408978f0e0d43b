/*
 * Runs a dialog over two copies of a calendar entry: a baseline and an edited one that is handed
 * to the field frame. The constructor builds the widgets, fills both copies from the given item or
 * from defaults, then sizes and shows the window. Save, Cancel, Escape and closing the window lead
 * to onSave or onCancel, which compare the copies and end by emitting a signal, with m_closing set
 * beforehand. Message boxes run nested event loops in which the editor may be deleted, so the code
 * after them checks a QPointer to the editor before it touches a member.
 */
#include "almery/editor/entryeditor.h"

#include "almery/editor/calendaritemframe.h"
#include "almery/editor/entryvalidation.h"
#include "almery/editor/phonelimits.h"
#include "almery/model/calendaritem.h"
#include "corbane/dialogs/commonmessagebox.h"
#include "corbane/frame/commondialogframe.h"
#include "corbane/services/corbane.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

namespace {

constexpr int kHelpTopic = 8002;
constexpr int kDefaultStartHour = 8;
constexpr int kDefaultLengthSeconds = 30 * 60;
constexpr int kButtonsAllowance = 30;
// The low byte, 4, is what the entry validation reads as yearly once it has masked the value with
// 0xFF.
constexpr std::uint32_t kYearlyEveryYear = 0x104;

QString buttonText(const char* text)
{
    return QCoreApplication::translate("Button text", text, "Text for a push button or tooltip.");
}

// Ties an entry type to the fields its form shows. A null subjectLabel leaves the frame's own
// label in place.
struct TypeForm
{
    int type;
    unsigned fields;
    const char* subjectLabel;
    const char* subjectComment;
};

const TypeForm kTypeForms[] = {
    {CCalendarItem::Meeting, CCalendarItemFrame::MeetingFields, nullptr, nullptr},
    {CCalendarItem::Birthday, CCalendarItemFrame::BirthdayFields,
     QT_TRANSLATE_NOOP("Label text", "Name:"), "Label text: Name:"},
    {CCalendarItem::Memo, CCalendarItemFrame::MemoFields, nullptr, nullptr},
    {CCalendarItem::Reminder, CCalendarItemFrame::ReminderFields,
     QT_TRANSLATE_NOOP("Label text", "Remind about:"), "Label text: Remind about:"},
};

const TypeForm* formOf(int type)
{
    for (const TypeForm& form : kTypeForms) {
        if (form.type == type)
            return &form;
    }
    return nullptr;
}

bool isAllDayType(int type)
{
    return type == CCalendarItem::Memo || type == CCalendarItem::Birthday;
}

QString connectPhoneAdvice()
{
    return QCoreApplication::translate("Error message",
                                       "Connect the phone to save this calendar entry.",
                                       "Error message: Connect the phone to save this calendar "
                                       "entry.");
}

} // namespace

int CEntryEditor::s_instanceCount = 0;
// Shared by all editors and atomic, unlike the plain instance count, which relies on editors being
// created and destroyed on one thread.
std::atomic<bool> CEntryEditor::s_deviceTypeFlag = true;

CEntryEditor::CEntryEditor(QWidget* parent, Qt::WindowFlags f, bool resizable, CCalendarItem* item,
                           const QString& imei, int type, const QDateTime& start,
                           const QDateTime& end, bool ignoreGivenTimes)
    : QDialog(parent)
    , m_ignoreGivenTimes(ignoreGivenTimes)
{
    Qt::WindowFlags flags = f | Qt::Dialog;
    if (!resizable)
        flags |= Qt::FramelessWindowHint;
    setWindowFlags(flags);
    setupUi(this);
    applyTexts();

    // The shortcut is also a child of the dialog. As a member it is destroyed before the base
    // class deletes the remaining children, and it leaves the child list then, so it is not
    // deleted twice.
    mp_helpShortcut = std::make_unique<QShortcut>(QKeySequence(Qt::Key_F1), this);
    mp_helpShortcut->setContext(Qt::WindowShortcut);
    connect(mp_helpShortcut.get(), &QShortcut::activated, this, &CEntryEditor::onHelp);
    connect(buttonOK, &QPushButton::clicked, this, &CEntryEditor::onSave);
    connect(buttonHelp, &QPushButton::clicked, this, &CEntryEditor::onHelp);
    connect(buttonCancel, &QPushButton::clicked, this, &CEntryEditor::onCancel);

    // An end without a start is dropped here, and the new entry gets the default times of today.
    if (item)
        openCalendarEntry(imei, item);
    else if (start.isNull())
        createNewEntry(imei, type, QDateTime(), QDateTime());
    else
        createNewEntry(imei, type, start, end);

    mp_frame = std::make_unique<CCommonDialogFrame>(this);
    if (resizable)
        mp_frame->showSizeGrip();
    mp_frame->frameWidget(this);

    ++s_instanceCount;
    show();
    frameItem->show();
    frameItem->setInitialFocus();
    onResizeEvent(true);
}

CEntryEditor::~CEntryEditor()
{
    {
        // The inner scope releases the mutex before the member itself is destroyed. Deleting the
        // box here covers an editor that goes while showError is still inside exec(); with no box
        // the pointer is null and the delete does nothing.
        const QMutexLocker locker(&m_errorBoxLock);
        delete mp_errorBox.data();
    }
    --s_instanceCount;
}

void CEntryEditor::applyTexts()
{
    for (const auto& [button, text] :
         {std::pair{buttonCancel, "Cancel"}, std::pair{buttonHelp, "Help"},
          std::pair{buttonOK, "Save"}}) {
        button->setText(buttonText(text));
        button->setToolTip(buttonText(text));
    }
    frameButtons->setProperty("com_kavrel_themeRole", "dialog.frame.bottom");
}

// A new entry also has a baseline, the defaults it began with, but callers get null for it so that
// they can tell creating from changing.
CCalendarItem* CEntryEditor::originalItem() const
{
    return m_editingExisting ? mp_originalItem.get() : nullptr;
}

bool CEntryEditor::isModified() const
{
    return mp_editedItem && mp_originalItem && !mp_editedItem->isEqual(*mp_originalItem, true);
}

// Builds the baseline of a new entry. Without a valid start date it runs from 8:00 to 8:30 today.
// A start date alone gives 8:00 on that day, and a start of 23:45 without an end gives 00:15 on
// the next day, since the length is added to the full date and time.
void CEntryEditor::createDefaultItem(int type, const QDateTime& start, const QDateTime& end)
{
    mp_originalItem = std::make_unique<CCalendarItem>();
    const QDate today = QDate::currentDate();
    QDateTime first(today, QTime(kDefaultStartHour, 0));
    QDateTime last(today, QTime(kDefaultStartHour, 0).addSecs(kDefaultLengthSeconds));

    if (start.date().isValid()) {
        const QTime startTime = start.time().isNull() || m_ignoreGivenTimes
                                    ? QTime(kDefaultStartHour, 0)
                                    : start.time();
        first = QDateTime(start.date(), startTime);
        if (end.date().isValid()) {
            const QTime endTime = end.time().isNull() || m_ignoreGivenTimes
                                      ? startTime.addSecs(kDefaultLengthSeconds)
                                      : end.time();
            last = QDateTime(end.date(), endTime);
        } else {
            last = first.addSecs(kDefaultLengthSeconds);
        }
    }
    // Comes after the times are chosen, because for these types just the dates count and both ends
    // must sit at midnight.
    if (isAllDayType(type)) {
        first.setTime(QTime(0, 0));
        last.setTime(QTime(0, 0));
    }

    CCalendarItem& entry = *mp_originalItem;
    entry.setDescription(QString());
    entry.setStartDateTime(first);
    entry.setEndDateTime(last);
    entry.setAlarm(CCalendarItem::AlarmNotSet, QDateTime());
    entry.setType(type);
    entry.setRecurrence(0);
    entry.setRecurrenceEndDate(QDateTime());
    entry.setInterval(0);
    if (type == CCalendarItem::Birthday) {
        entry.setDescription(QString::number(today.year()));
        entry.setInterval(1);
        entry.setRecurrence(kYearlyEveryYear);
    }
}

void CEntryEditor::createNewEntry(const QString& imei, int type, const QDateTime& start,
                                  const QDateTime& end)
{
    m_imei = imei;
    createDefaultItem(type, start, end);
    // The copy must exist before createSpecificEditor, which passes its address to the frame, and
    // the frame must be set up before it loads the values.
    mp_editedItem = std::make_unique<CCalendarItem>(*mp_originalItem);
    createSpecificEditor(type);
    frameItem->loadFromItem(*mp_editedItem);
    m_editingExisting = false;
    setWindowTitle(mp_originalItem->typeName());
}

void CEntryEditor::openCalendarEntry(const QString& imei, const CCalendarItem* item)
{
    m_imei = imei;
    mp_originalItem = std::make_unique<CCalendarItem>(*item);
    // The phone keeps a Memo's end as the day after its last day; the editor shows the last day.
    if (mp_originalItem->type() == CCalendarItem::Memo)
        mp_originalItem->setEndDateTime(mp_originalItem->endDateTime().addDays(-1));
    // Copied after the shift of the Memo end, so that the shift does not count as a change by the
    // user. An end stored as 4 May becomes 3 May in both copies, and onSave moves it back to 4
    // May.
    mp_editedItem = std::make_unique<CCalendarItem>(*mp_originalItem);
    createSpecificEditor(mp_originalItem->type());
    frameItem->loadFromItem(*mp_editedItem);
    m_editingExisting = true;

    QString title = mp_originalItem->typeName() + ' ' + mp_originalItem->subject() + ' '
                    + mp_originalItem->location();
    // The pair "\r\n" is replaced first so that it becomes one space; the other order would leave
    // a stray "\r" in the title.
    setWindowTitle(title.replace("\r\n", " ").replace('\n', ' '));
}

void CEntryEditor::createSpecificEditor(int type)
{
    const TypeForm* form = formOf(type);
    if (!form)
        return;
    connect(frameItem, &CCalendarItemFrame::ResizeEvent, this, &CEntryEditor::onResizeEvent);
    frameItem->setupFrame(CCalendarItemFrame::Fields::fromInt(form->fields), mp_editedItem.get(),
                          m_imei, s_deviceTypeFlag);
    if (form->subjectLabel)
        frameItem->setSubjectLabel(
            QCoreApplication::translate("Label text", form->subjectLabel, form->subjectComment));
    onResizeEvent(true);
}

// Fits the window to its parts. A frame of 428 by 500 with a button bar of 40 and no notice gives
// 428 by 570. Forms without a description field get this size as their maximum too, so the user
// cannot enlarge them. When force_minimum is false the old minimum stays and still bounds the
// resize.
void CEntryEditor::onResizeEvent(bool force_minimum)
{
    const QSize size(frameItem->width(), frameItem->height() + noticeHeight()
                                             + frameButtons->height() + kButtonsAllowance);
    if (!(frameItem->fields() & CCalendarItemFrame::FieldDescription))
        setMaximumSize(size);
    if (force_minimum)
        setMinimumSize(size);
    resize(size);
    repaint();
}

// A false result can also mean that the editor was deleted while the error box was open, so the
// caller must check that it still exists before using members.
bool CEntryEditor::validateData()
{
    const QString error =
        almery::validationError(*mp_editedItem, s_deviceTypeFlag, QDateTime::currentDateTime());
    if (error.isEmpty())
        return true;
    showError(error);
    return false;
}

void CEntryEditor::showError(const QString& message)
{
    auto* box = new CCommonMessageBox(
        CCommonMessageBox::Warning,
        QCoreApplication::translate("Dialog title", "Error", "Dialog title: Error "), message,
        CCommonMessageBox::Ok, this, Qt::Dialog);
    mp_errorBox = box;
    // exec() returns even if the editor and its child box were destroyed meanwhile. In that case
    // neither the mutex nor mp_errorBox may be touched.
    const QPointer<CEntryEditor> self = this;
    box->exec();
    if (!self)
        return;
    const QMutexLocker locker(&m_errorBoxLock);
    // Deletes the box just if it is still the current one; a box already deleted has left the
    // pointer null.
    if (mp_errorBox == box)
        delete mp_errorBox.data();
}

// Repeating the current state returns early, so the window is not laid out again. The initial
// state is connected, which matches the button being enabled at the start.
void CEntryEditor::setPhoneConnected(bool connected)
{
    if (connected == m_phoneConnected)
        return;
    m_phoneConnected = connected;
    buttonOK->setEnabled(connected);
    buttonOK->setToolTip(connected ? buttonText("Save") : connectPhoneAdvice());
    showPhoneNotice(!connected);
}

// The text and visibility are set before onResizeEvent, which measures the notice. A window of 460
// by 640 with a minimum of 428 by 570 is larger by 32 by 70. A notice 40 high raises the minimum
// to 428 by 610, and the window ends at 460 by 680, unless the form has a maximum size that holds
// it back.
void CEntryEditor::showPhoneNotice(bool shown)
{
    // What the user made the window larger by stays.
    const QSize larger = size() - minimumSize();
    labelPhoneNotice->setText(shown ? connectPhoneAdvice() : QString());
    labelPhoneNotice->setVisible(shown);
    onResizeEvent(true);
    resize(size() + larger.expandedTo(QSize(0, 0)));
}

int CEntryEditor::noticeHeight() const
{
    // isHidden() reports the label's own state. isVisible() would also be false while the dialog
    // itself is not yet shown, and the notice would then be left out of the height.
    if (labelPhoneNotice->isHidden())
        return 0;
    return labelPhoneNotice->heightForWidth(frameItem->width());
}

void CEntryEditor::moveMemoEnd(int days)
{
    if (mp_editedItem->type() == CCalendarItem::Memo)
        mp_editedItem->setEndDateTime(mp_editedItem->endDateTime().addDays(days));
}

void CEntryEditor::onSave()
{
    // An existing entry without changes is treated as cancelled, so there is nothing to write. A
    // new entry goes on even when its defaults are untouched.
    if (!isModified() && m_editingExisting) {
        m_closing = true;
        emit Cancelled(this);
        return;
    }
    const QPointer<CEntryEditor> self = this;
    if (!m_phoneConnected) {
        // Reached through the question on closing, since the button is off meanwhile.
        m_closing = false;
        showError(connectPhoneAdvice());
        return;
    }
    if (!validateData()) {
        if (self)
            m_closing = false;
        return;
    }
    // Done after validation, which counts calendar days from the end the user sees. A Memo for 3
    // May alone counts as one day and may repeat daily; shifted first, it would count as two and
    // be refused.
    moveMemoEnd(1);
    m_closing = true;
    // Kept as the last statement, since the receiver may get rid of the editor.
    emit entryCreated(this);
}

void CEntryEditor::reopenAfterFailedSave()
{
    // Without this check a second call would move the Memo end back by another day. The method
    // undoes what onSave did, so it belongs after entryCreated and not after Cancelled.
    if (!m_closing)
        return;
    moveMemoEnd(-1);
    m_closing = false;
    show();
    raise();
}

void CEntryEditor::onCancel()
{
    // Set before the question opens, so that a close arriving meanwhile is accepted at once
    // instead of asking again. Yes leaves it to onSave, which clears it if saving is refused; an
    // answer other than Yes or No clears it here.
    m_closing = true;
    if (!isModified()) {
        emit Cancelled(this);
        return;
    }
    // On the heap: should the editor go while the box runs, the box goes with it.
    const QPointer<CCommonMessageBox> box = new CCommonMessageBox(
        CCommonMessageBox::Question,
        QCoreApplication::translate("Dialog title", "Save Changes?", "Dialog title: Save Changes?"),
        QCoreApplication::translate("Error message",
                                    "You have unsaved changes. If you close, your changes will be "
                                    "lost. Save the changes?",
                                    "Error message: You have unsaved changes. If you close, your "
                                    "changes will be lost. Save the changes?"),
        CCommonMessageBox::Yes | CCommonMessageBox::No | CCommonMessageBox::Cancel, this,
        Qt::Dialog);
    const QPointer<CEntryEditor> self = this;
    const int answer = box->exec();
    if (!self)
        return;
    delete box.data();
    if (answer == CCommonMessageBox::Yes)
        onSave();
    else if (answer == CCommonMessageBox::No)
        emit Cancelled(this);
    else
        m_closing = false;
}

// Rejecting ends a box's exec(), but the code waiting behind it runs once control gets back there,
// and that code deletes the box. The boxes are therefore not deleted here.
void CEntryEditor::endModalDialogs()
{
    for (CCommonMessageBox* box : findChildren<CCommonMessageBox*>()) {
        if (box->isVisible())
            box->reject();
    }
}

void CEntryEditor::closeEvent(QCloseEvent* event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    const QPointer<CEntryEditor> self = this;
    onCancel();
    if (!self)
        return;
    if (m_closing) {
        event->accept();
        // Needed for the Escape key, whose event is a local object: accepting it closes nothing.
        // The closeEvent that this call may cause finds m_closing set and accepts right away.
        close();
    } else {
        event->ignore();
    }
}

// QDialog's own key handling is not called, so Enter does not press a default button and Escape
// does not reject the dialog past the question about unsaved changes.
void CEntryEditor::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape || m_closing)
        return;
    QCloseEvent close;
    closeEvent(&close);
}

void CEntryEditor::onHelp()
{
    CCorbane::showHelp(this, kHelpTopic);
}

int CEntryEditor::instanceCount()
{
    return s_instanceCount;
}

// Open editors validate with the new value at their next Save, though their fields were set up
// with the value at creation.
void CEntryEditor::setDeviceTypeFlag(bool limited)
{
    s_deviceTypeFlag = limited;
}

bool CEntryEditor::deviceTypeFlag()
{
    return s_deviceTypeFlag;
}

void CEntryEditor::loadPhoneContent(const QString& imei, const QString& document)
{
    almery::PhoneLimits::instance().load(imei, document);
}

int CEntryEditor::fieldMaxLength(const QString& imei, std::uint32_t fieldId)
{
    return almery::PhoneLimits::instance().fieldMaxLength(imei, fieldId);
}

int CEntryEditor::recurrenceMaxInterval(const QString& imei, std::uint32_t recurrenceType)
{
    return almery::PhoneLimits::instance().recurrenceMaxInterval(imei, recurrenceType);
}
