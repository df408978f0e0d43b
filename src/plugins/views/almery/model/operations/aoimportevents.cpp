/*
 * Reads calendar files one after another into a single list and reports which paths gave nothing.
 * `readFile` chooses the reader by the end of the path and, for the two extensions that share
 * `readVcs`, by the content as well. `run` presumes every path failed and strikes off those that
 * give entries.
 */
#include "almery/model/operations/aoimportevents.h"

#include "almery/model/calendarfiles.h"
#include "phone/apiscope.h"
#include "syncmodel/icalendar/calendarimport.h"

#include <QBuffer>
#include <QFile>
#include <QMutexLocker>

namespace {

using Reader = QList<CCalendarItem> (*)(QIODevice&);

struct Format
{
    const char* extension;
    Reader read;
};

constexpr Format kFormats[] = {
    {".CSV", almery::readCsv},
    {".TXT", almery::readTxt},
    {".VCS", almery::readVcs},
    {".ICS", almery::readVcs},
};

Reader readerFor(const QString& path)
{
    for (const Format& format : kFormats) {
        if (path.endsWith(QLatin1StringView(format.extension), Qt::CaseInsensitive))
            return format.read;
    }
    return nullptr;
}

} // namespace

CAOImportEvents::CAOImportEvents(CAsyncManager* manager, int dependency)
    : CAsyncOperation(manager, dependency)
{}

CAOImportEvents::~CAOImportEvents() = default;

QList<CCalendarItem> CAOImportEvents::readFile(const QString& path, QString* refusal)
{
    const Reader read = readerFor(path);
    QFile file(path);
    if (!read || !file.open(QIODevice::ReadOnly))
        return {};
    if (read != almery::readVcs)
        return read(file);
    // A .VCS or .ICS file may hold an iCalendar calendar or a vCalendar one.
    QByteArray text = file.readAll();
    if (!syncmodel::IsICalendarText(text)) {
        // `readAll` has used up the file, so the reader gets the same text from a buffer.
        QBuffer buffer(&text);
        buffer.open(QIODevice::ReadOnly);
        return read(buffer);
    }
    QString reason;
    const QList<CCalendarItem> entries = almery::readICalendar(text, reason);
    if (refusal)
        *refusal = reason;
    return entries;
}

void CAOImportEvents::run()
{
    const QMutexLocker locker(&m_runLock);
    const phone::ApiScope strings(phone::Api::Common);
    const phone::ApiScope converter(phone::Api::Versit);
    QList<CCalendarItem> result;
    QList<QString> failed = std::exchange(m_files, {});
    // A copy to loop over, because the loop changes `failed`.
    const QList<QString> paths = failed;
    for (const QString& path : paths) {
        QString refusal;
        const QList<CCalendarItem> entries = readFile(path, &refusal);
        // The path becomes "path (reason)" in its place. When a refused path is listed twice, the
        // first is already rewritten at the second pass, so `indexOf` finds the other.
        if (!refusal.isEmpty())
            failed.replace(failed.indexOf(path), u"%1 (%2)"_qs.arg(path, refusal));
        if (entries.isEmpty())
            continue;
        result.append(entries);
        failed.removeOne(path);
    }
    // Worked out before the emit, which moves `result` away.
    const bool imported = !result.isEmpty();
    emit eventsImported(imported, std::move(result), std::move(failed));
}
