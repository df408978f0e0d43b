#include "bookmarks/browser/bookmarkshelper.h"

#include "bookmarks/browser/firefoxinstallation.h"
#include "bookmarks/file/bookmarkfile.h"
#include "bookmarks/file/collectionobject.h"
#include "bookmarks/file/profile.h"

#include "platform/folders.h"
#include "platform/messages/windowmessages.h"
#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace bookmarks {

using syncmodel::E_ACCESSDENIED;
using syncmodel::E_FAIL;
using syncmodel::E_HANDLE;
using syncmodel::E_INVALIDARG;
using syncmodel::S_FALSE;
using syncmodel::S_OK;

namespace {

constexpr std::int16_t kQuitWindows = 1;
constexpr std::int16_t kMinimizeWindows = 2;

} // namespace

CBookmarksHelper::~CBookmarksHelper() = default;

bool CInternetExplorerHelper::CreateFavoritesFolder()
{
    const QString favorites = platform::knownFolderPath(platform::Folder::Favorites);
    if (favorites.isEmpty())
        return false;
    if (QFileInfo(favorites).isDir())
        return true;
    return QDir().mkpath(favorites)
           && QFile::setPermissions(favorites,
                                    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

HRESULT CInternetExplorerHelper::CreateRootFolder(const QString& name)
{
    if (name.isEmpty() || !CreateFavoritesFolder())
        return E_FAIL;
    const QString favorites = platform::knownFolderPath(platform::Folder::Favorites);
    const QString candidate = QDir(favorites).filePath(name);
    if (QFileInfo(candidate).isDir())
        return S_FALSE;
    if (QDir().mkdir(candidate))
        return S_OK;
    return HRESULT(errno != 0 ? errno : EACCES);
}

HRESULT CFirefoxHelper::CreateRootFolder(const QString& name)
{
    if (name.isEmpty())
        return E_FAIL;
    QString path;
    if (FindProfileBookmarkFile(false, &path) == E_FAIL)
        return E_FAIL;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return E_HANDLE;
    syncmodel::CXMLObjectArray list;
    const BookmarkFileRead read = ParseBookmarkBytes(file.readAll(), list);
    file.close();
    CCollectionObject* top = FirstFolderList(list);
    if (!top || !read.usable())
        return E_FAIL;
    for (int i = 0; i < top->GetChildCount(); ++i) {
        auto* folder = dynamic_cast<CCollectionObject*>(top->GetChild(i));
        if (folder && folder->GetName() == name)
            return S_FALSE;
    }
    if (IsFirefoxRunning())
        return E_ACCESSDENIED;
    top->SetPath(QString(), true);
    if (top->FindOrAddFolder(name) < 0)
        return E_FAIL;
    return SaveBookmarkFile(path, list) == S_OK ? S_OK : E_FAIL;
}

bool CFirefoxHelper::IsFirefoxRunning()
{
    return FindRunningFirefox().has_value();
}

HRESULT CFirefoxExtensionHelper::CreateRootFolder(const QString&)
{
    return S_FALSE;
}

std::int16_t CFirefoxExtensionHelper::GetRunningFirefoxGeneration()
{
    const std::optional<RunningFirefox> running = FindRunningFirefox();
    if (!running || running->major == 0)
        return 0;
    return running->major < 3 ? 1 : 2;
}

QString CFirefoxExtensionHelper::GetFirefoxExePath()
{
    const platform::Registry machine = platform::Registry::machine();
    const std::optional<QString> version = machine.string(kFirefoxKey, u"CurrentVersion"_qs);
    if (!version || MajorVersion(*version) < 3)
        return {};
    const std::optional<QString> program =
        machine.string(kFirefoxKey + u'\\' + version->trimmed() + u"\\Main"_qs, u"PathToExe"_qs);
    if (!program || !QFileInfo(*program).isFile())
        return {};
    return *program;
}

HRESULT CFirefoxExtensionHelper::SignalFirefoxWindows(std::int16_t mode)
{
    if (mode != kQuitWindows && mode != kMinimizeWindows)
        return E_INVALIDARG;
    const std::optional<RunningFirefox> running = FindRunningFirefox();
    if (!running)
        return E_FAIL;
    for (const platform::ReceiverDescription& window : platform::topLevelReceivers()) {
        if (window.processId != running->processId)
            continue;
        if (mode == kQuitWindows)
            platform::postMessage(window.handle, kQuitMessage);
        else if (window.className.toUpper() == kBrowserWindowClass.toUpper())
            platform::postMessage(window.handle, kSystemCommand, kMinimizeCommand);
    }
    return S_OK;
}

} // namespace bookmarks
