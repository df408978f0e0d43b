/*
 * Takes calendar files dragged onto the list and passes their paths on through the ImportEvents
 * signal. Drags arrive either through dragEnterEvent and handleDrop or, for a watched widget,
 * through eventFilter; both ways end in importCalendarFiles.
 */
#include "almery/shell/calendarlistview.h"

#include "almery/texts/fixedtexts.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>

namespace {

QStringList calendarFilesIn(const QMimeData& data)
{
    QStringList files;
    for (const QUrl& url : data.urls()) {
        const QString path = url.toLocalFile();
        if (CCalendarListView::isCalendarFile(path))
            files.append(path);
    }
    return files;
}

} // namespace

CCalendarListView::CCalendarListView(QWidget* parent)
    : CCommonListView(parent, false)
{
    setDragDropShowSelectedItems(false);
}

bool CCalendarListView::isCalendarFile(const QString& path)
{
    return isExportFile(path) || path.endsWith(u".ics"_qs, Qt::CaseInsensitive);
}

bool CCalendarListView::isExportFile(const QString& path)
{
    static const QStringList kExtensions = {".csv", ".txt", ".vcs"};
    for (const QString& extension : kExtensions) {
        if (path.endsWith(extension, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// All or nothing: if one of three URLs is not a calendar file, 2 is compared with 3 and the drop
// is refused. A URL that is not a local file has an empty path and fails as well.
bool CCalendarListView::isValidDrop(const QMimeData& data)
{
    if (data.hasFormat(almery::kPluginId) || !data.hasUrls())
        return false;
    return calendarFilesIn(data).size() == data.urls().size();
}

bool CCalendarListView::checkDropPosition(QPoint /*pos*/, const QMimeData& data, int /*place*/)
{
    return data.hasUrls();
}

bool CCalendarListView::handleDrop(QDropEvent* event)
{
    if (!event || !event->mimeData() || !isValidDrop(*event->mimeData()))
        return false;
    return importCalendarFiles(*event->mimeData());
}

void CCalendarListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData() && isValidDrop(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

bool CCalendarListView::eventFilter(QObject* watched, QEvent* event)
{
    if (!event || (event->type() != QEvent::DragEnter && event->type() != QEvent::Drop))
        return CCommonListView::eventFilter(watched, event);

    // The cast holds for both event types let through above, because QDragEnterEvent derives from
    // QDropEvent.
    auto* drop = static_cast<QDropEvent*>(event);
    if (event->type() == QEvent::DragEnter) {
        if (drop->mimeData() && isValidDrop(*drop->mimeData())) {
            drop->acceptProposedAction();
            return true;
        }
        // The watched widget decides by itself whether it takes the drag.
        drop->ignore();
        return false;
    }
    if (!drop->mimeData() || !importCalendarFiles(*drop->mimeData())) {
        drop->ignore();
        return false;
    }
    drop->acceptProposedAction();
    return true;
}

bool CCalendarListView::importCalendarFiles(const QMimeData& data)
{
    const QList<QString> files = calendarFilesIn(data);
    if (files.isEmpty())
        return false;
    // The signal carries the address of a local list, so receivers must be connected directly and
    // copy what they want to keep; in a queued call the list would be gone.
    emit ImportEvents(&files);
    return true;
}
