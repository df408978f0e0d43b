#include "calendarjournal.h"

#include "platform/atomicfile.h"
#include "platform/disksync.h"
#include "platform/framedrecords.h"

#include <QDataStream>

using namespace syncmodel;

namespace windowspim {

namespace {

constexpr char kMagic[] = "KVCJ";
constexpr qsizetype kMagicLength = 4;
constexpr qint32 kVersion = 1;
/// The system's "There is not enough space on the disk".
constexpr HRESULT kDiskFull = HRESULT(0x80070070u);

QByteArray header()
{
    QByteArray bytes(kMagic, kMagicLength);
    QDataStream out(&bytes, QIODevice::Append);
    out << kVersion;
    return bytes;
}

QByteArray frame(const std::vector<CalendarChange>& changes)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << quint32(changes.size());
    for (const CalendarChange& change : changes)
        out << qint16(change.dataType) << change.before << change.after;
    return platform::framedRecord(payload);
}

/// The changes of a frame's payload; false when they do not fill it exactly.
bool readPayload(const QByteArray& payload, std::vector<CalendarChange>& changes)
{
    QDataStream in(payload);
    quint32 count = 0;
    in >> count;
    for (quint32 n = 0; n < count && in.status() == QDataStream::Ok; ++n) {
        CalendarChange change;
        qint16 dataType = 0;
        in >> dataType >> change.before >> change.after;
        change.dataType = dataType;
        changes.push_back(std::move(change));
    }
    return in.status() == QDataStream::Ok && in.atEnd();
}

/// The changes of the frame at `at`, which moves past it, as `readFramedRecord` tells.
platform::FramedRead readFrame(const QByteArray& journal, qsizetype& at,
                               std::vector<CalendarChange>& changes)
{
    return platform::readFramedRecord(journal, at, [&changes](const QByteArray& payload) {
        std::vector<CalendarChange> read;
        if (!readPayload(payload, read))
            return false;
        changes.insert(changes.end(), std::make_move_iterator(read.begin()),
                       std::make_move_iterator(read.end()));
        return true;
    });
}

} // namespace

QString CCalendarJournal::pathOf(const QString& calendarFile)
{
    return calendarFile + u".journal"_qs;
}

void CCalendarJournal::follow(const QString& calendarFile)
{
    m_file.close();
    m_whole = 0;
    m_failure = S_OK;
    m_calendarFile = calendarFile;
}

HRESULT CCalendarJournal::append(const std::vector<CalendarChange>& changes)
{
    if (failed(m_failure))
        return m_failure;
    if (changes.empty())
        return S_OK;
    if (const HRESULT started = start(); failed(started))
        return started;
    const QByteArray bytes = frame(changes);
    // Handed to the system, the record outlives this process; the synchronizer's next commit,
    // which counts the write, puts it on the disk first.
    if (m_file.write(bytes) != bytes.size())
        return failure();
    if (!platform::noteUnflushedFile(m_file.handle()) && !platform::syncFile(m_file.handle()))
        return failure();
    m_whole += bytes.size();
    return S_OK;
}

HRESULT CCalendarJournal::start()
{
    if (m_file.isOpen())
        return S_OK;
    m_file.setFileName(pathOf(m_calendarFile));
    // A journal that a killed run left goes on: its records are not yet in the file.
    const bool resumed = m_file.exists();
    // Unbuffered, each record reaches the system in the call that appends it, and nothing of a
    // record that failed stays behind to be written after a later one.
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return failure();
    std::vector<CalendarChange> kept;
    qsizetype whole = 0;
    if (const HRESULT read = resumed ? readJournal(kept, whole) : S_OK; failed(read)) {
        m_file.close();
        m_failure = read;
        return read;
    }
    // What a kill cut short goes; the next record follows the last whole one.
    m_whole = whole;
    if (!m_file.resize(m_whole) || !m_file.seek(m_whole))
        return failure();
    if (m_whole > 0)
        return S_OK;
    m_file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray head = header();
    if (m_file.write(head) != head.size())
        return failure();
    m_whole = head.size();
    return S_OK;
}

/// The journal keeps its whole records, without the one that failed, and takes no more.
HRESULT CCalendarJournal::failure()
{
    const QFileDevice::FileError error = m_file.error();
    const QString path = pathOf(m_calendarFile);
    if (platform::isDiskFull(error, path, 0))
        m_failure = kDiskFull;
    else if (platform::isChangeRefused(error, path))
        m_failure = E_ACCESSDENIED;
    else
        m_failure = E_FAIL;
    // Should the cut fail as well, what is left of the record is the journal's cut end.
    if (m_file.isOpen())
        m_file.resize(m_whole);
    m_file.close();
    return m_failure;
}

HRESULT CCalendarJournal::pending(std::vector<CalendarChange>& changes) const
{
    qsizetype whole = 0;
    return readJournal(changes, whole);
}

HRESULT CCalendarJournal::readJournal(std::vector<CalendarChange>& changes, qsizetype& whole) const
{
    changes.clear();
    whole = 0;
    QFile file(pathOf(m_calendarFile));
    if (!file.exists())
        return S_OK;
    if (!file.open(QIODevice::ReadOnly))
        return E_ACCESSDENIED;
    const QByteArray journal = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return E_ACCESSDENIED;
    const QByteArray expected = header();
    // Cut before its header was whole, it holds no record.
    if (journal.size() < expected.size() && expected.startsWith(journal))
        return S_OK;
    if (!journal.startsWith(expected))
        return E_FAIL;
    qsizetype at = expected.size();
    for (;;) {
        switch (readFrame(journal, at, changes)) {
        case platform::FramedRead::Whole:
            continue;
        case platform::FramedRead::End:
            whole = at;
            return S_OK;
        case platform::FramedRead::Damaged:
            changes.clear();
            return E_FAIL;
        }
    }
}

void CCalendarJournal::forget()
{
    m_file.close();
    m_whole = 0;
    m_failure = S_OK;
    QFile::remove(pathOf(m_calendarFile));
}

} // namespace windowspim
