#include "harvane/dialogs/folders/orrickthread.h"

#include "harvane/dialogs/folders/browseevent.h"
#include "phone/api/codes.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace harvane {

namespace {

constexpr char16_t kSeparator = u'\\';
const QString kRoot = u"\\\\"_qs;
constexpr int kBusyRetries = 300;
constexpr unsigned long kBusyPause = 1000;
/// A scan at this level lists its folder only; one above it lists the folders below as well.
constexpr int kListOnly = 1;

QString childPath(const QString& path, const QString& name)
{
    return path.endsWith(kSeparator) ? path + name : path + kSeparator + name;
}

void sortByName(std::vector<phone::FileEntry>& folders)
{
    std::stable_sort(folders.begin(), folders.end(),
                     [](const phone::FileEntry& a, const phone::FileEntry& b) {
                         return a.name.toLower() < b.name.toLower();
                     });
}

} // namespace

QellOrrickThread::QellOrrickThread(const QString& serial, const QString& startPath,
                                   const QString& selectPath, QObject* parent)
    : QThread(parent)
    , serial(serial)
    , startPath(startPath)
    , selectPath(selectPath.startsWith(kRoot) ? selectPath : kRoot + selectPath)
{
    // Requests are handled where the connection lives.
    if (!parent)
        moveToThread(this);
}

QellOrrickThread::~QellOrrickThread() = default;

void QellOrrickThread::stop()
{
    requestInterruption();
    quit();
}

std::optional<phone::FileSession> QellOrrickThread::openSession() const
{
    for (int attempt = 0;; ++attempt) {
        auto opened = phone::FileSession::open(serial);
        if (opened)
            return std::move(*opened);
        if (opened.error() != phone::ESARV_CONNECTION_BUSY || attempt >= kBusyRetries
            || isInterruptionRequested())
            return std::nullopt;
        QThread::msleep(kBusyPause);
    }
}

void QellOrrickThread::run()
{
    if (selectPath.isEmpty() || startPath.isEmpty()) {
        ok = false;
        emit Sig_Done();
        return;
    }
    session = openSession();
    if (!session) {
        ok = false;
        emit Sig_Done();
        return;
    }
    ok = scanFolder(startPath, 0) && walkToSelectPath();
    emit Sig_Done();
    if (!isInterruptionRequested())
        exec();
    session.reset();
}

std::optional<std::vector<phone::FileEntry>>
QellOrrickThread::listFolders(const QString& path) const
{
    if (!session)
        return std::nullopt;
    auto listed = session->folders(phone::PhonePath(path), std::numeric_limits<std::size_t>::max());
    if (!listed)
        return std::nullopt;
    return std::move(*listed);
}

bool QellOrrickThread::scanFolder(const QString& path, int level)
{
    if (path.isEmpty())
        return false;
    std::optional<std::vector<phone::FileEntry>> listed = listFolders(path);
    if (!listed)
        return false;
    sortByName(*listed);
    for (const phone::FileEntry& folder : *listed) {
        if (isInterruptionRequested())
            break;
        const QString folderPath = childPath(path, folder.name);
        emit Sig_FolderFound(path, folderPath, folder.label, !folder.isWritable);
        if (level < kListOnly)
            scanFolder(folderPath, kListOnly);
    }
    return true;
}

bool QellOrrickThread::walkToSelectPath()
{
    const QStringList parts = selectPath.split(kSeparator, Qt::SkipEmptyParts);
    if (parts.size() < 3)
        return true;
    QString path = kRoot + parts[0] + kSeparator + parts[1] + kSeparator;
    for (qsizetype index = 2; index < parts.size(); ++index) {
        if (!scanFolder(path, kListOnly)) {
            failedPath = path;
            return false;
        }
        path += parts[index] + kSeparator;
    }
    return true;
}

bool QellOrrickThread::createFolder(const QString& parentPath, const QString& name) const
{
    const std::optional<phone::FileSession> own = openSession();
    return own && own->createFolder(phone::PhonePath(parentPath) / name) == phone::SARV_OK;
}

bool QellOrrickThread::event(QEvent* event)
{
    if (event->type() == CBrowseEvent::BrowseFolderEvent) {
        scanFolder(static_cast<CBrowseEvent*>(event)->path, kListOnly);
        return true;
    }
    if (event->type() == CBrowseEvent::CreateFolderEvent) {
        const QString path = static_cast<CBrowseEvent*>(event)->path;
        const qsizetype split = path.lastIndexOf(kSeparator);
        emit Sig_FolderCreated(path, createFolder(path.left(split), path.mid(split + 1)));
        return true;
    }
    return QThread::event(event);
}

} // namespace harvane
