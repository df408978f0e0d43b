#pragma once

#include "syncmodel/results.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <vector>

namespace windowspim {

/// One component that a write changed, as the calendar file holds components: as it stood
/// before (empty for a new one) and as it stands now (empty for one removed).
struct CalendarChange
{
    std::int16_t dataType = 0;
    QByteArray before;
    QByteArray after;
};

/// What the engine changed in the calendar since the file was last written, kept beside the
/// file: the calendar is written once, when the run closes it, but each write that the engine
/// answered must outlive a run that is killed before then, since the synchronizer keeps it as
/// done. Each write appends its changes before the engine changes the calendar in memory; the
/// next opening takes them into what the file holds, and a written calendar makes the journal
/// go. A record that a kill cut short at the journal's end is not taken; those before it are.
class CCalendarJournal
{
public:
    static QString pathOf(const QString& calendarFile);

    /// Follows the calendar at `calendarFile`, from its last write on.
    void follow(const QString& calendarFile);

    /// Appends one write's changes and hands them to the system before it returns: S_OK, or the
    /// failure, the system's disk-full code among them. After a failure the journal keeps its
    /// whole records and takes no more.
    syncmodel::HRESULT append(const std::vector<CalendarChange>& changes);
    /// The changes kept, oldest first; none without a journal. E_ACCESSDENIED for a journal that
    /// cannot be read, E_FAIL for one damaged elsewhere than in a last record cut short.
    syncmodel::HRESULT pending(std::vector<CalendarChange>& changes) const;
    /// The calendar file holds everything: the journal goes.
    void forget();

private:
    /// As `pending`, with the length of the journal up to the end of its last whole record; 0
    /// when it holds no whole header.
    syncmodel::HRESULT readJournal(std::vector<CalendarChange>& changes, qsizetype& whole) const;
    syncmodel::HRESULT start();
    syncmodel::HRESULT failure();

    QString m_calendarFile;
    QFile m_file;
    /// The journal's length up to the end of its last whole record.
    qint64 m_whole = 0;
    syncmodel::HRESULT m_failure = syncmodel::S_OK;
};

} // namespace windowspim
