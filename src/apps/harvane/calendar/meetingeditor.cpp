/*
 * Lets the user enter or change one meeting, checks the values and has a worker thread write them
 * to the phone. The alarm list has to be chosen before setEntry, whose alarm index counts in that
 * list. Once the fields are filled, a change of the start pulls the end and the alarm along. A
 * save copies the fields into a snapshot, starts the thread and waits in the busy dialog's event
 * loop, where onReplyFinished takes the answer. A failed check or save leaves this dialog open
 * with its values, so that the user can try again.
 */
#include "harvane/calendar/meetingeditor.h"

#include "harvane/base/util.h"
#include "harvane/calendar/meetingeditorthread.h"
#include "harvane/dialogs/messagebox/helpnotice.h"
#include "harvane/dialogs/messagebox/messagebox.h"
#include "harvane/dialogs/pcphone/pcphonedialog.h"
#include "harvane/mainwindow/captionbutton.h"
#include "harvane/widgets/complexdate.h"
#include "harvane/widgets/customqlineedit.h"
#include "harvane/widgets/customqtextedit.h"
#include "phone/api/calendar.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

namespace harvane {
namespace {

constexpr int kHelpTopic = 3504;
constexpr int kTitleWidth = 290;
const QTime kDefaultStart(8, 0);
const QTime kDefaultEnd(8, 30);
const QTime kDefaultAlarmTime(7, 45);

// The alarm list's entries, translated with the comment "Alarm state".
constexpr const char* kAlarmOff = QT_TRANSLATE_NOOP("MeetingEditor", "Off");
constexpr const char* kAlarmSilent = QT_TRANSLATE_NOOP("MeetingEditor", "On silent");
constexpr const char* kAlarmWithTone = QT_TRANSLATE_NOOP("MeetingEditor", "On with tone");

/// A date-and-time field's value; a moment without a time counts from midnight.
QDateTime momentOf(const ComplexDate* field)
{
    const QTime time = field->time();
    return QDateTime(field->selectedDate, time.isValid() ? time : QTime(0, 0), Qt::LocalTime);
}

void setMoment(ComplexDate* field, const QDateTime& moment)
{
    field->setDate(moment.date());
    field->setTime(moment.time());
}

} // namespace

MeetingEditor::MeetingEditor(QWidget* parent, int editMode)
    : QellDialogBase(parent)
    , editMode(editMode)
{
    fields.setupUi(contentFrame);
    buttons.setupUi(bottomFrame);
    appLabel->setTextFormat(Qt::PlainText);
    setTitle(tr("New Meeting", "Dialog title"));
    // The list is filled before its signal is connected, so doStateChanged does not see this first
    // selection and the alarm frame is hidden by hand.
    fillAlarmList(false);
    fields.alarmFrame->hide();

    connect(fields.alarmcombo, &QComboBox::currentIndexChanged, this,
            &MeetingEditor::doStateChanged);
    connect(buttons.closeButton, &QPushButton::clicked, this, &MeetingEditor::closed);
    connect(buttons.savebutton, &QPushButton::clicked, this, &MeetingEditor::saved);
    connect(buttonClose, &QPushButton::clicked, this, &MeetingEditor::closed);
    connect(buttons.buttonHelp, &QPushButton::clicked, this, &MeetingEditor::clickedHelp);

    QAbstractItemView* alarmView = fields.alarmcombo->view();
    alarmView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    alarmView->setAutoScroll(false);
    alarmView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    fields.alarmcombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    fields.alarmDate->setTime(kDefaultAlarmTime);

    buttons.savebutton->setToolTip(
        tr("Save", "Save the calendar event to phone. This is a tooltip"));
    buttons.closeButton->setToolTip(
        tr("Close without saving", "Close the dialog without saving the event. This is a tooltip"));
    setToolTipAndName(buttons.buttonHelp, tr("Help", "This is a tooltip"));
    m_helpShortcut = new QShortcut(QKeySequence(tr("F1")), this, this, &MeetingEditor::clickedHelp,
                                   Qt::WindowShortcut);

    QWidget::setTabOrder(fields.subjectField, fields.locationField);
    QWidget::setTabOrder(fields.locationField, fields.description);
    QWidget::setTabOrder(fields.description, fields.startDate);
    QWidget::setTabOrder(fields.startDate, fields.endDate);
    QWidget::setTabOrder(fields.endDate, fields.alarmcombo);
    QWidget::setTabOrder(fields.alarmcombo, fields.alarmDate);
    // In a QDialog a push button is an auto-default one unless told otherwise, and Enter in a
    // field could then press it.
    for (QPushButton* button : {buttons.buttonHelp, buttons.savebutton, buttons.closeButton})
        button->setAutoDefault(false);

    // The coupling runs one way: the start moves the end and the alarm, while changes to those two
    // leave the start alone.
    connect(fields.startDate, &ComplexDate::Sig_dateChanged, this,
            &MeetingEditor::doStartDateChanged);
    connect(fields.startDate, &ComplexDate::Sig_timeChanged, this,
            &MeetingEditor::doStartTimeChanged);
    fields.subjectField->setFocus(Qt::TabFocusReason);
}

MeetingEditor::~MeetingEditor()
{
    // Deleting the shortcut here also takes it off the dialog's list of children, so QObject's
    // destructor does not delete it again.
    delete m_helpShortcut;
    // A save that still runs has nothing left to report to.
    for (MeetingEditorThread* thread : findChildren<MeetingEditorThread*>()) {
        disconnect(thread, nullptr, this, nullptr);
        // The threads are children of the dialog and are destroyed with it, and Qt aborts the
        // program when a QThread is destroyed while it runs. Closing may therefore block until the
        // phone has answered.
        thread->wait();
    }
}

// Rebuilds the list, after which "Off" is selected, as a combo box selects the first item added
// while it is empty. The order must match the tables in MeetingEditorThread::alarmStateOf. Index 1
// means "On silent" in the list of three and "On with tone" in the list of two, so the flag is
// stored for the snapshot to tell them apart.
void MeetingEditor::fillAlarmList(bool withoutSilent)
{
    fields.alarmcombo->clear();
    const auto add = [this](const char* text) {
        fields.alarmcombo->addItem(u' ' + tr(text, "Alarm state"));
    };
    add(kAlarmOff);
    if (!withoutSilent)
        add(kAlarmSilent);
    add(kAlarmWithTone);
    alarmWithoutSilent = withoutSilent;
}

void MeetingEditor::setAlarmStates(bool withoutSilent)
{
    fillAlarmList(withoutSilent);
}

void MeetingEditor::setPhone(QString serial)
{
    phoneSerial = serial;
    fields.subjectField->setMaxLength(QellUtil::fieldLength(serial, phone::field::kSubject));
    fields.locationField->setMaxLength(QellUtil::fieldLength(serial, phone::field::kLocation));
    CustomQTextEdit* description = fields.description;
    // Disconnected first, so that a second call for another phone does not leave two connections
    // that each run the slot.
    disconnect(description, &QTextEdit::textChanged, description, &CustomQTextEdit::doTextChanged);
    connect(description, &QTextEdit::textChanged, description, &CustomQTextEdit::doTextChanged);
    description->maxLength = QellUtil::fieldLength(serial, phone::field::kDescription);
    // Run once by hand, as a new limit alone changes no text and so emits no textChanged.
    description->doTextChanged();
}

void MeetingEditor::setDate(QDate date)
{
    // The values set here stand: the start's coupling would move end and alarm once more.
    m_settingValues = true;
    fields.startDate->setDate(date);
    fields.endDate->setDate(date);
    fields.alarmDate->setDate(date);
    fields.startDate->setTime(kDefaultStart);
    fields.endDate->setTime(kDefaultEnd);
    fields.alarmDate->setTime(kDefaultStart);
    // Recorded here because doStartTimeChanged returns early while the flag is set. Were the
    // previous time still unset, a later change to 09:00 would count as nine hours from midnight
    // and move the end from 08:30 to 17:30.
    fields.startDate->previousTime = kDefaultStart;
    m_settingValues = false;
}

// Shows an existing entry. The dates and times are taken as given, with the start's coupling
// switched off, and the start time is recorded as the base for the next shift.
void MeetingEditor::setEntry(int alarmIndex, QDate startDate, QTime startTime, QDate endDate,
                             QTime endTime, QString subject, QString location, QString description,
                             QDate alarmDate, QTime alarmTime)
{
    // An alarm state that the list does not hold (a phone's "not set" where the list has no such
    // entry) is shown, and written, as "Off".
    if (alarmIndex < 0 || alarmIndex >= fields.alarmcombo->count())
        alarmIndex = 0;
    if (alarmIndex == 0)
        fields.alarmcombo->setCurrentIndex(0);
    m_settingValues = true;
    fields.startDate->setDate(startDate);
    fields.startDate->setTime(startTime);
    fields.endDate->setDate(endDate);
    fields.endDate->setTime(endTime);
    // With "Off" the alarm arguments are ignored and the alarm field keeps what it held. That
    // value does not reach the phone, as fillRecord writes an empty alarm date for this state.
    if (alarmIndex != 0) {
        fields.alarmcombo->setCurrentIndex(alarmIndex);
        fields.alarmDate->setDate(alarmDate);
        fields.alarmDate->setTime(alarmTime);
    }
    fields.startDate->previousTime = startTime;
    m_settingValues = false;

    fields.subjectField->setText(subject);
    fields.description->setPlainText(description);
    fields.locationField->setText(location);
    // An entry without a subject leaves the dialog's title as it is.
    if (!subject.isEmpty())
        setTitle(appLabel->fontMetrics().elidedText(subject, Qt::ElideRight, kTitleWidth));
    fields.subjectField->setFocus(Qt::TabFocusReason);
}

// Shows the alarm's date and time for every index but 0. While fillAlarmList refills the list, the
// index is briefly -1, which shows the frame until the first item is added and selected.
void MeetingEditor::doStateChanged(int idx)
{
    fields.alarmFrame->setVisible(idx != 0);
    QWidget::update();
}

// Moves the end and the alarm only forward, and only their dates. With an end on 3 May, a start
// moved to 5 May takes the end to 5 May, while a start moved back to 1 May leaves it on 3 May. The
// times stay, so the end can still lie before the start on the same day; validate() catches that.
void MeetingEditor::doStartDateChanged(QDate d)
{
    if (m_settingValues)
        return;
    if (fields.endDate->selectedDate < d)
        fields.endDate->setDate(d);
    if (fields.alarmDate->selectedDate < d)
        fields.alarmDate->setDate(d);
}

// Keeps the meeting's length and the alarm's lead by moving both by the same number of seconds.
// From 08:00 to 09:30 the shift is 5400, so an end at 08:30 becomes 10:00. Whole moments are moved
// rather than times, so an end at 23:30 shifted by an hour becomes 00:30 on the next day.
void MeetingEditor::doStartTimeChanged(QTime t)
{
    ComplexDate* start = fields.startDate;
    if (m_settingValues || t == start->previousTime)
        return;
    // A missing time counts as midnight on both sides, so clearing the start and setting it again
    // adds up to the same total shift.
    const QTime last = start->previousTime.isValid() ? start->previousTime : QTime(0, 0);
    const int shift = last.secsTo(t.isValid() ? t : QTime(0, 0));
    setMoment(fields.endDate, momentOf(fields.endDate).addSecs(shift));
    setMoment(fields.alarmDate, momentOf(fields.alarmDate).addSecs(shift));
    start->previousTime = t;
}

// Returns the first rule that is broken. An end equal to the start is accepted, and so is an alarm
// at the very start. A meeting in the past is valid as long as it has no alarm.
int MeetingEditor::validate() const
{
    const QDateTime start = fields.startDate->dateTime();
    const QDateTime end = fields.endDate->dateTime();
    if (!start.isValid() || !end.isValid() || end < start)
        return EndsBeforeStart;
    // Covers "Off" and also -1, the index of a list without a selection; the alarm field is not
    // looked at then.
    if (fields.alarmcombo->currentIndex() < 1)
        return Valid;
    const QDateTime alarm = fields.alarmDate->dateTime();
    if (!alarm.isValid() || alarm < QDateTime::currentDateTime())
        return AlarmPassed;
    if (start < alarm)
        return AlarmAfterStart;
    return Valid;
}

QString MeetingEditor::validationMessage(int code)
{
    switch (code) {
    case EndsBeforeStart:
        return tr("The entry ends earlier than it starts", "Ends before start");
    case AlarmPassed:
        return tr("The alarm has already passed", "Alarm in the past");
    case AlarmAfterStart:
        return tr("The alarm is set to start later than the entry starts",
                  "Alarm after event started");
    default:
        return {};
    }
}

// Reads the widgets and must therefore run on the GUI thread; the worker sees only this copy.
// Texts are taken untrimmed, and the alarm is taken even when it is "Off"; the writer deals with
// both.
MeetingEditorSnapshot MeetingEditor::snapshot() const
{
    MeetingEditorSnapshot values;
    values.phoneSerial = phoneSerial;
    values.editMode = editMode;
    values.entryItemId = entryItemId;
    values.alarmWithoutSilent = alarmWithoutSilent;
    values.descriptionAsSubject = descriptionAsSubject;
    values.alarmIndex = fields.alarmcombo->currentIndex();
    values.start = fields.startDate->dateTime();
    values.end = fields.endDate->dateTime();
    values.alarm = fields.alarmDate->dateTime();
    values.subject = fields.subjectField->text();
    values.location = fields.locationField->text();
    values.description = fields.description->toPlainText();
    return values;
}

void MeetingEditor::showMessage(const QString& text)
{
    QellMessageBox box(this);
    // Escaping turns characters such as < and & into entities, so that they cannot be read as
    // markup.
    box.setText(text.toHtmlEscaped());
    box.exec();
}

void MeetingEditor::saved()
{
    if (const int code = validate(); code != Valid) {
        showMessage(validationMessage(code));
        return;
    }
    // The busy dialog has to exist before the thread starts, since onReplyFinished ends the wait
    // by hiding it.
    m_busyDialog = new QellPCPhoneDialog(this);
    m_busyDialog->setTitle(tr("Saving..."));
    m_busyDialog->setText(tr("Saving calendar item..."));
    // After a failed save the user may save again; the earlier thread has to be over before its
    // pointer is replaced.
    if (m_saveThread)
        m_saveThread->wait();
    m_saveThread = new MeetingEditorThread(this, snapshot());
    // The signal is emitted on the worker thread and the dialog lives on the GUI thread, so Qt
    // queues the call. A fast answer thus waits until exec() below runs its event loop.
    connect(m_saveThread, &MeetingEditorThread::Sig_ReplyFinished, this,
            &MeetingEditor::onReplyFinished);
    m_saveThread->start(QThread::InheritPriority);
    m_busyDialog->exec();
}

void MeetingEditor::onReplyFinished(bool rez)
{
    if (m_busyDialog) {
        m_busyDialog->hide();
        // Deleted later rather than at once, as this slot runs inside the exec() of that very
        // dialog.
        m_busyDialog->deleteLater();
        m_busyDialog = nullptr;
    }
    // The answer is emitted from within run(), so the thread may still be winding down when it
    // arrives here.
    while (m_saveThread && !m_saveThread->wait(100)) {
    }
    if (rez) {
        showMessage(tr("The item was saved."));
        accept();
        return;
    }
    showMessage(tr("Failed to save the item."));
}

void MeetingEditor::closed()
{
    reject();
}

void MeetingEditor::clickedHelp()
{
    const QString folder =
        QellUtil::readRegistryValue(QStringLiteral("SOFTWARE\\") + QellUtil::uiManufacturer(),
                                    QStringLiteral("CommonHelpPath"));
    // No separator is put between the folder and the file name, so the registry value has to end
    // with one.
    const QString book =
        folder + QStringLiteral("Harvane_") + QellUtil::currentLanguage() + QStringLiteral(".CHM");
    showHelpOrTell(this, book, kHelpTopic);
}

// Swallows Enter, so that QDialog does not take it as a press of a default button and save or
// close by accident. Other keys, Escape among them, go on to the base class.
void MeetingEditor::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QellDialogBase::keyPressEvent(event);
}

} // namespace harvane
