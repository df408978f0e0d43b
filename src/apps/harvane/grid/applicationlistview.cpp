/*
 * Shows the items as a fixed icon grid that does not scroll and lets the user drag one out as a
 * shortcut. A left press records the index, and startDrag later takes the item from that index,
 * writes a desktop entry or internet shortcut to the temporary folder and offers the file to the
 * drop target. The press flag lives in the model, where code outside the view can read it.
 */
#include "harvane/grid/applicationlistview.h"

#include "harvane/base/constants.h"
#include "harvane/base/util.h"
#include "harvane/grid/applicationlist.h"
#include "harvane/grid/applicationlistmodel.h"
#include "phone/info/confserverclient.h"
#include "platform/atomicfile.h"
#include "platform/desktopentry.h"
#include "platform/filenames.h"
#include "platform/folders.h"
#include "platform/resolver.h"
#include "styleapi/qell.h"

#include <QDir>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>

#include <QMouseEvent>

namespace harvane {

namespace {

constexpr int kCellSize = 68;
constexpr char kWindowsShortcut[] = ".lnk";
constexpr char kShortcutSuffix[] = ".desktop";
constexpr char kUpdaterWord[] = "WXH";

} // namespace

QellApplicationListView::QellApplicationListView(QWidget* parent)
    : QListView(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setUniformItemSizes(true);
    setGridSize(QSize(kCellSize, kCellSize));
    setMovement(QListView::Static);
    // Setting the mode to NoDragDrop also switches dragging off, so setDragEnabled(true) must come
    // after it.
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setDragEnabled(true);
    setAcceptDrops(false);
    setMouseTracking(true);
}

void QellApplicationListView::setPressFlag(bool pressed)
{
    if (auto* listModel = qobject_cast<QellApplicationListModel*>(model()))
        listModel->pressFlag = pressed;
}

void QellApplicationListView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid() && model()) {
            // Recorded before the base class handles the press, since startDrag reads this index
            // and not the current one.
            m_pressedIndex = index;
            setPressFlag(true);
        }
    } else if (event->button() == Qt::RightButton) {
        setPressFlag(false);
    }
    QListView::mousePressEvent(event);
}

void QellApplicationListView::mouseReleaseEvent(QMouseEvent* event)
{
    // A left release leaves the flag as it is; here just the right button clears it.
    if (event->button() == Qt::RightButton)
        setPressFlag(false);
    QListView::mouseReleaseEvent(event);
}

void QellApplicationListView::wheelEvent(QWheelEvent* event)
{
    // Accepted without calling the base class, so the grid stays still and the event does not
    // travel on to the parent.
    event->accept();
}

QString QellApplicationListView::shortcutPath(const QString& title)
{
    // Titles may run over several lines. "Mail\nBox" becomes "Mail Box" and, with the untranslated
    // text, ends as "[Shortcut to Mail Box].desktop".
    const QString oneLine = QString(title).replace(u'\n', u' ').replace(u'\r', u' ');
    QString name =
        tr("[Shortcut to %1.lnk]", "%1 is the task of the item; keep the file's extension")
            .arg(platform::safeFileName(oneLine));
    // The extension of this system's shortcuts, whatever the text ends in.
    name.remove(QLatin1String(kWindowsShortcut), Qt::CaseInsensitive);
    return platform::knownFolder(platform::Folder::Temporary) + u'/' + name
           + QLatin1String(kShortcutSuffix);
}

// Returns the path of the written file, or an empty string when the item has no shortcut or
// writing fails. The item is not const because the updater's address is stored in it.
QString QellApplicationListView::createShortcut(QellApplicationListItem& item)
{
    const bool isFile = QFileInfo(item.program).isFile();
    // An item that is neither an existing file, a web link nor a hosted view, such as one started
    // by a word, cannot be dragged out.
    if (!isFile && !item.isWebLink && !item.isPalisadeView)
        return {};
    if (item.isWebLink && item.program == QLatin1String(kUpdaterWord)) {
        // Not installed: the shortcut leads to its download, as the web update's list gives it.
        const phone::CConfServerClient server(QellUtil::uiManufacturer());
        const QString list = platform::knownFolder(platform::Folder::Temporary) + u'/'
                             + platform::safeLastComponent(server.getValue(
                                 QLatin1String(kServerWebUpdate), u"XMLFileName"_qs));
        const QString address = QellApplicationList::updaterAddress(list);
        if (address.isEmpty())
            return {};
        // The address replaces the word in the model's own item, so a second drag no longer enters
        // this branch.
        item.program = address;
    }
    const QString path = shortcutPath(item.title);
    // An older shortcut of the same name goes first, so that a failure below leaves no outdated
    // file behind.
    QFile::remove(path);

    QByteArray entry;
    if (item.isPalisadeView) {
        const QString palisade = platform::findProgram(u"Palisade.exe"_qs);
        entry = platform::applicationEntry(
            item.title,
            QStringList{palisade} + item.palisadeArgument.split(u' ', Qt::SkipEmptyParts),
            savedIcon(item));
    } else if (item.isWebLink) {
        const QUrl address(item.program);
        // Other schemes, and text without a scheme, give no shortcut.
        if (address.scheme() != u"http"_qs && address.scheme() != u"https"_qs)
            return {};
        return QellUtil::createInternetShortcut(path, item.program) ? path : QString();
    } else {
        entry = platform::applicationEntry(item.title, {item.program}, savedIcon(item));
    }
    return platform::replaceFile(path, entry) ? path : QString();
}

QString QellApplicationListView::savedIcon(const QellApplicationListItem& item)
{
    // A shortcut outlives the drag and the launcher: its picture goes where the user's data is.
    const QString folder = platform::knownFolder(platform::Folder::AppData) + u"/Harvane/Icons"_qs;
    const QString path = folder + u'/' + platform::safeFileName(item.title) + u".png"_qs;
    // On failure the path is empty and the shortcut is still written, just without its picture.
    if (item.icon.isNull() || !QDir().mkpath(folder) || !item.icon.save(path, "PNG"))
        return {};
    return path;
}

QPixmap QellApplicationListView::dragPicture(const QellApplicationListItem& item)
{
    constexpr int kLargest = 48;
    constexpr int kHalfOpaque = 128;
    // The loop reads each line as QRgb values, which needs the 32-bit ARGB format. A null picture
    // has no lines and comes back as a null pixmap.
    QImage picture = item.centeredToolkitIcon()
                         .pixmap(kLargest, kLargest)
                         .toImage()
                         .convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = line[x];
            const bool black = qRed(pixel) == 0 && qGreen(pixel) == 0 && qBlue(pixel) == 0;
            // Pure black becomes transparent and any other colour half opaque, whatever its alpha
            // was: (0, 0, 0) gets 0, (200, 30, 30) gets 128 of 255.
            line[x] = qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), black ? 0 : kHalfOpaque);
        }
    }
    return QPixmap::fromImage(picture);
}

void QellApplicationListView::startDrag(Qt::DropActions)
{
    auto* listModel = qobject_cast<QellApplicationListModel*>(model());
    QellApplicationListItem* item = listModel ? listModel->itemFromIndex(m_pressedIndex) : nullptr;
    if (!item)
        return;
    const QString shortcut = createShortcut(*item);
    if (shortcut.isEmpty())
        return;

    // Qt deletes the drag object after the operation, and the drag owns its mime data, so neither
    // is deleted here.
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(shortcut)});
    drag->setMimeData(data);
    const QPixmap picture = dragPicture(*item);
    drag->setPixmap(picture);
    // The hot spot lies outside the picture: at a width of 48 it is at (58, 15), so the picture is
    // drawn 10 pixels to the left of the pointer and does not cover the target.
    drag->setHotSpot(QPoint(picture.width() + 10, 15));
    drag->setDragCursor(QellUtil::standardPixmap(qell::SP_DragLinkCursor), Qt::MoveAction);
    // The call returns when the drag is over. If nobody took the shortcut it is removed; otherwise
    // it stays for the target to move.
    if (drag->exec(Qt::MoveAction, Qt::MoveAction) == Qt::IgnoreAction)
        QFile::remove(shortcut);
}

} // namespace harvane
