/*
 * Builds one document in memory from a copy of the entries and writes it to a target opened
 * beforehand. `setFile` must have succeeded before the run, since `run` reports failure at once
 * when no file is open. `writeDocument` picks the format by the extension, and `finish` makes the
 * written file final.
 */
#include "almery/model/operations/aoexportevents.h"

#include "almery/model/calendarfiles.h"
#include "phone/apiscope.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSaveFile>

CAOExportEvents::CAOExportEvents(CAsyncManager* manager, int dependency)
    : CAsyncOperation(manager, dependency)
{}

CAOExportEvents::~CAOExportEvents() = default;

bool CAOExportEvents::setFile(const QString& path, const QString& extension)
{
    const QFileInfo target(path);
    // A device or another target that is not an ordinary file cannot be swapped for a temporary
    // file, so it is opened directly.
    if (target.exists() && !target.isFile()) {
        m_file = std::make_unique<QFile>(path);
    } else {
        auto file = std::make_unique<QSaveFile>(path);
        file->setDirectWriteFallback(true);
        m_file = std::move(file);
    }
    m_extension = extension;
    if (m_file->open(QIODevice::WriteOnly))
        return true;
    // Dropped, so that a later `run` finds no file and reports failure.
    m_file.reset();
    return false;
}

void CAOExportEvents::setItems(QList<CCalendarItem>* list)
{
    // The entries are copied; the caller's list is neither kept nor deleted here, and null leaves
    // nothing to export.
    m_entries = list ? *list : QList<CCalendarItem>();
}

void CAOExportEvents::setDateRange(QDate first, QDate last)
{
    m_first = first;
    m_last = last;
}

bool CAOExportEvents::writeDocument(bool* complete)
{
    *complete = true;
    const auto is = [&](const char* extension) {
        return m_extension.compare(QLatin1StringView(extension), Qt::CaseInsensitive) == 0;
    };
    if (is(".VCS"))
        return writeVcs(complete);
    if (is(".CSV"))
        return writeCsv();
    if (is(".TXT"))
        return writeTxt();
    return false;
}

bool CAOExportEvents::writeVcs(bool* complete)
{
    const phone::ApiScope strings(phone::Api::Common);
    const phone::ApiScope converter(phone::Api::Versit);
    return writeWhole(almery::vCalendarDocument(m_entries, complete));
}

bool CAOExportEvents::writeCsv()
{
    return writeWhole(almery::csvDocument(exportRows()));
}

bool CAOExportEvents::writeTxt()
{
    return writeWhole(almery::txtDocument(exportRows()));
}

QList<CCalendarItem> CAOExportEvents::exportRows() const
{
    QList<CCalendarItem> rows;
    for (const CCalendarItem& entry : m_entries)
        rows.append(almery::exportRows(entry, m_first, m_last));
    return rows;
}

bool CAOExportEvents::writeWhole(const QByteArray& document)
{
    // `write` gives -1 on an error, which no size equals, so a failed write and a short one both
    // give false.
    return m_file->write(document) == document.size();
}

void CAOExportEvents::run()
{
    const QMutexLocker locker(&m_runLock);
    if (!m_file) {
        emit eventsExported(false);
        return;
    }
    // An entry that cannot be converted is left out of a file that holds the others, and the
    // export fails; a file that cannot be written whole is not replaced.
    bool complete = false;
    const bool written = writeDocument(&complete) && finish();
    emit eventsExported(written && complete);
}

bool CAOExportEvents::finish()
{
    if (auto* file = qobject_cast<QSaveFile*>(m_file.get()))
        return file->commit();
    // A device has no commit step; the flush pushes out buffered bytes, so that a late write error
    // still counts.
    return m_file->flush() && m_file->error() == QFileDevice::NoError;
}
