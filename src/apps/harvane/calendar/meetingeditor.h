#pragma once

#include "harvane/calendar/meetingeditorbuttonsui.h"
#include "harvane/calendar/meetingeditorsnapshot.h"
#include "harvane/calendar/meetingeditorthread.h"
#include "harvane/dialogs/frame/dialogbase.h"
#include "harvane/widgets/meetingeditorui.h"

#include <QDate>
#include <QPointer>
#include <QTime>

class QShortcut;

namespace harvane {

class QellPCPhoneDialog;

/// The dialog that puts a meeting into the selected phone's calendar, or changes one there. It
/// checks the fields, writes them on a thread of its own behind a busy dialog, and closes as
/// accepted only after a successful save.
class MeetingEditor : public QellDialogBase
{
    Q_OBJECT

public:
    enum Validation { Valid = 0, EndsBeforeStart = 1, AlarmPassed = 2, AlarmAfterStart = 3 };

    MeetingEditor(QWidget* parent, int editMode);
    ~MeetingEditor() override;

    void setAlarmStates(bool withoutSilent);
    void setPhone(QString serial);
    void setDate(QDate date);
    void setEntry(int alarmIndex, QDate startDate, QTime startTime, QDate endDate, QTime endTime,
                  QString subject, QString location, QString description, QDate alarmDate,
                  QTime alarmTime);
    int validate() const;
    static QString validationMessage(int code);
    MeetingEditorSnapshot snapshot() const;

    Ui::MeetingEditorUI fields;
    Ui::MeetingEditorButtonsUI buttons;
    QString phoneSerial;
    bool descriptionAsSubject = false;
    bool alarmWithoutSilent = false;
    int editMode = 0;
    std::uint32_t entryItemId = 0;

    MeetingEditorThread* saveThread() const { return m_saveThread; }
    QellPCPhoneDialog* busyDialog() const { return m_busyDialog; }

public slots:
    void doStateChanged(int idx);
    void closed();
    void saved();
    void onReplyFinished(bool rez);
    void doStartDateChanged(QDate d);
    void doStartTimeChanged(QTime t);
    void clickedHelp();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillAlarmList(bool withoutSilent);
    void showMessage(const QString& text);
    /// While set, the start field's changes do not move the end and the alarm.
    bool m_settingValues = false;
    QPointer<MeetingEditorThread> m_saveThread;
    QellPCPhoneDialog* m_busyDialog = nullptr;
    QShortcut* m_helpShortcut = nullptr;
};

} // namespace harvane
