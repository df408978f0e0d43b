#pragma once

#include "harvane/calendar/meetingeditorsnapshot.h"
#include "phone/result.h"

#include <QThread>

namespace harvane {

/// Writes one meeting to the phone on its own thread; a change deletes the old entry and writes
/// the new one in the same operation.
class MeetingEditorThread : public QThread
{
    Q_OBJECT

public:
    MeetingEditorThread(QObject* parent, const MeetingEditorSnapshot& snapshot);
    ~MeetingEditorThread() override;

    /// 0 on success, else the failing result or 0x80100010.
    static std::uint32_t writeToPhone(const MeetingEditorSnapshot& snapshot);
    /// The alarm state that an alarm list index writes; "not set" for one the list does not hold.
    static std::uint32_t alarmStateOf(int alarmIndex, bool withoutSilent);

signals:
    void Sig_ReplyFinished(bool rez);

protected:
    void run() override;

private:
    MeetingEditorSnapshot m_snapshot;
};

} // namespace harvane
