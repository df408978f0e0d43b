/*
 * Asks one phone for the size and free space of each root folder and turns the answers into an
 * HTML table and a used percentage. The owner hands over the serial and the translated row
 * templates with setParameters and then starts the thread. Since run reads those fields without a
 * lock, they must not change while it works. Its result leaves only through the signal, which
 * carries the serial so that the receiver can tell whose report it is.
 */
#include "harvane/phonepane/memorylevelcheckerthread.h"

#include "harvane/devices/connectioninfo.h"
#include "harvane/devices/device.h"

namespace harvane {

namespace {

constexpr char kPhoneMemoryType[] = "DEV";
constexpr char kRowSpacer[] = "<TR><TD>";
constexpr qint64 kKilo = 1024;

} // namespace

MemoryLevelCheckerThread::MemoryLevelCheckerThread(QObject* parent)
    : QThread(parent)
{}

void MemoryLevelCheckerThread::setParameters(const QString& imei, const QString& totalRow,
                                             const QString& totalFreeRow, const QString& driveRow,
                                             const QString& phoneMemoryRow,
                                             const QString& memoryCardRow, const QString& freeRow,
                                             bool skipUntypedFolders)
{
    m_strImei = imei;
    m_strTotalRow = totalRow;
    m_strTotalFreeRow = totalFreeRow;
    m_strDriveRow = driveRow;
    m_strPhoneMemoryRow = phoneMemoryRow;
    m_strMemoryCardRow = memoryCardRow;
    m_strFreeRow = freeRow;
    m_bSkipUntypedFolders = skipUntypedFolders;
}

QString MemoryLevelCheckerThread::megabytes(qint64 bytes)
{
    // Both divisions are whole-number ones, so 1572864 bytes give 1.
    return QString::number(bytes / kKilo / kKilo);
}

void MemoryLevelCheckerThread::run()
{
    if (m_strImei.isEmpty()) {
        emit Sig_memValues(QString(), 0.0, m_strImei);
        return;
    }
    QList<QellRootFolder> roots;
    QellDevice::rootFoldersOf(m_strImei, &roots);
    qint64 total = 0;
    qint64 free = 0;
    QString rows;
    const auto stopped = [this] { return isInterruptionRequested(); };
    for (const QellRootFolder& root : roots) {
        qint64 folderFree = 0;
        qint64 folderTotal = 0;
        qint64 used = 0;
        QellDevice::memoryValues(m_strImei, root.memoryType, &folderFree, &folderTotal, &used,
                                 stopped);
        // Checked after each query, so sums that lack a folder are never reported.
        if (stopped())
            return;
        // A part of the type is enough, so "DEV2" counts as phone memory as well as "DEV".
        const bool phoneMemory = root.memoryType.contains(QLatin1String(kPhoneMemoryType));
        // A folder left out here is missing from the totals too, not just from the rows.
        if (m_bSkipUntypedFolders && !phoneMemory && root.memoryType.isEmpty())
            continue;
        // Folder names come from the phone, and the table is rich text.
        const QString name = root.name.toHtmlEscaped();
        rows += QLatin1String(kRowSpacer);
        rows += (phoneMemory ? m_strPhoneMemoryRow : m_strMemoryCardRow)
                    .arg(name, megabytes(folderTotal));
        rows += m_strFreeRow.arg(megabytes(folderFree));
        total += folderTotal;
        free += folderFree;
    }
    m_strTooltip = u"<TABLE>"_qs + m_strTotalRow.arg(megabytes(total))
                   + m_strTotalFreeRow.arg(megabytes(free)) + rows + u"</TABLE>"_qs;
    // The test for zero avoids a division by zero when no folder has a size. With 1000 in total
    // and 250 free the value is 75.
    const double value = total == 0 ? 0.0 : 100.0 - 100.0 * double(free) / double(total);
    emit Sig_memValues(m_strTooltip, value, m_strImei);
}

} // namespace harvane
