/*
 * Translates between phone namespace paths and their mirror folders on the PC, and tells what kind
 * of folder a path is. The conversions work on the list of names below the mirror root, where a
 * drive goes without its colon. CFD_GetFolderType first loads the resources, which also puts the
 * data layer's root into the shared dialog state, then tests for a phone, and last looks for a
 * folder.xml. DataLayerRoot just returns that state, so LoadFileDialogResources has to run before
 * it.
 */
#include "ostrel/filedialog/phonefolders.h"

#include "ostrel/core/reshandler.h"
#include "ostrel/filedialog/filedialogstate.h"
#include "ostrel/filedialog/folderxmlreader.h"

#include "phone/phonepath.h"
#include "platform/filenames.h"
#include "platform/folders.h"
#include "platform/registry.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include <array>
#include <optional>

namespace ostrel {

namespace {

constexpr char16_t kMirrorFolderName[] = u"CFD Temp Folder";
constexpr char16_t kFolderXml[] = u"folder.xml";

/// Where the data layer's root is read, the first that has it.
constexpr std::array kDataLayerKeys{u"Software\\Harvane\\DataLayer",
                                    u"Software\\Kavrel\\DataLayer"};

/// The names below the mirror root, or none outside it.
std::optional<QStringList> mirrorComponents(const QString& path)
{
    const QString root = GetMirrorRoot();
    // Dots are resolved before the comparison, so a path that climbs out of the root with ".."
    // counts as outside.
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!IsWithinFolder(clean, root))
        return std::nullopt;
    // The mirror root itself gives an empty list, which is not the same as no list.
    return clean.mid(root.size()).split(u'/', Qt::SkipEmptyParts);
}

bool isSafeName(const QString& name)
{
    // A name that would have to be altered is refused, so a mirror name stays equal to the
    // phone's.
    return !name.isEmpty() && platform::safeFileName(name) == name;
}

bool allSafe(const QStringList& names)
{
    return std::all_of(names.begin(), names.end(), &isSafeName);
}

/// The topmost folder.xml of the first unbroken run of folders that have one, from the folder up.
QString topmostFolderXml(QString folder)
{
    QString remembered;
    // With a folder.xml in /a/b and /a/b/c, a start at /a/b/c/d passes d, remembers c, then b, and
    // stops at /a, which has none.
    while (!folder.isEmpty()) {
        const QString candidate = QDir(folder).filePath(QString::fromUtf16(kFolderXml));
        if (QFileInfo(candidate).isFile())
            remembered = candidate;
        else if (!remembered.isEmpty())
            break;
        // The top folder is its own parent, which ends the climb.
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            break;
        folder = parent;
    }
    return remembered;
}

QString firstText(const QString& folderXml, const QString& tag)
{
    CFolderXmlReader reader;
    reader.Open(folderXml);
    QString text;
    // GetText needs the current element that SelectFirst sets. A file that does not load, a
    // missing element and an empty one all end as an empty text.
    if (reader.IsLoaded() && reader.SelectFirst(tag) == CFolderXmlReader::kOk)
        reader.GetText(tag, text);
    return text;
}

} // namespace

QString GetMirrorRoot()
{
    // Worked out once, at the first call, and cleaned so that its length can be cut off a clean
    // path.
    static const QString root = QDir::cleanPath(platform::knownFolder(platform::Folder::Temporary)
                                                + u'/' + QString::fromUtf16(kMirrorFolderName));
    return root;
}

bool IsPhoneShellPath(const QString& path)
{
    return path.size() >= kPhoneShellPrefixLength
           && QStringView(path)
                      .left(kPhoneShellPrefixLength)
                      .compare(QStringView(kPhoneShellPrefix), Qt::CaseInsensitive)
                  == 0;
}

bool IsWithinFolder(const QString& path, const QString& folder)
{
    // An empty base would become "/" below and take in every absolute path.
    if (folder.isEmpty())
        return false;
    const QString base = QDir::cleanPath(folder);
    const QString clean = QDir::cleanPath(path);
    // The added slash keeps /data/sync2 out of /data/sync. A base that is "/" has its slash
    // already.
    return clean == base || clean.startsWith(base.endsWith(u'/') ? base : base + u'/');
}

bool IsMirrorPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // A file still to be written passes as long as its folder exists.
    if (!info.exists() && !QFileInfo(info.path()).isDir())
        return false;
    return mirrorComponents(path).has_value();
}

QString MirrorPathToShellPath(const QString& path)
{
    if (!IsMirrorPath(path))
        return {};
    QStringList parts = *mirrorComponents(path);
    // The second name is the drive: P1/C/Data becomes P1\C:\Data after the prefix. The mirror root
    // alone gives the bare prefix.
    if (parts.size() >= 2 && parts[1].size() == 1)
        parts[1] += u':';
    QString shell = QString::fromUtf16(kPhoneShellPrefix);
    for (const QString& part : parts)
        shell += u'\\' + part;
    return shell;
}

QString ShellPathToMirrorPath(const QString& shellPath)
{
    if (!IsPhoneShellPath(shellPath))
        return {};
    QStringList parts = shellPath.mid(kPhoneShellPrefixLength).split(u'\\', Qt::SkipEmptyParts);
    if (parts.size() >= 2 && parts[1].size() == 2 && parts[1].endsWith(u':'))
        parts[1].chop(1);
    // Checked once the drive's colon is off, and before mkpath, so that a refused name makes no
    // folder.
    if (parts.isEmpty() || !allSafe(parts))
        return {};
    const QString mirror = GetMirrorRoot() + u'/' + parts.join(u'/');
    if (!QDir().mkpath(mirror))
        return {};
    return mirror;
}

MirrorParts SplitMirrorPath(const QString& path)
{
    if (!IsMirrorPath(path))
        return {};
    const QStringList parts = *mirrorComponents(path);
    // The least is phone, drive and file. P1/C/Data/a.jpg gives the phone P1, the folder names C
    // and Data, joined as C:\Data, and the file a.jpg; the minimum also guarantees the folders[0]
    // used below.
    if (parts.size() < 3 || !allSafe(parts))
        return {};
    QStringList folders = parts.mid(1, parts.size() - 2);
    folders[0] += u':';
    return {parts[0], phone::PhonePath(folders.join(u'\\')).toString(), parts.last()};
}

namespace {

/// The root, empty when its value is no text; nothing when neither key has a value.
std::optional<QString> readDataLayerValue()
{
    const platform::Registry& user = platform::Registry::user();
    for (const char16_t* key : kDataLayerKeys) {
        const QVariant value = user.value(QString::fromUtf16(key), u"Root"_qs);
        // The first key that has a value of any type ends the search, so the second is not read
        // even when that value is no text.
        if (value.isValid())
            return value.typeId() == QMetaType::QString ? value.toString() : QString();
    }
    return std::nullopt;
}

} // namespace

QString ReadDataLayerRoot()
{
    return readDataLayerValue().value_or(QString());
}

bool LoadFileDialogResources()
{
    FileDialogState& dialog = fileDialogState();
    CResHandler& resources = CResHandler::instance();
    // Both modules are asked for on every call, and without them the root is not read.
    if (!resources.GetThemeInstance() || !resources.GetLanguageInstance()) {
        QMessageBox::critical(
            nullptr, u"Ostrel"_qs,
            u"Ostrel is unable to load the resources.\nPlease reinstall Harvane."_qs);
        return false;
    }
    // Until a root has been read, every call looks again, so that one set later is seen.
    if (!dialog.dataLayerRead) {
        // An empty root counts as read too; just a missing value is looked for again.
        if (const std::optional<QString> root = readDataLayerValue()) {
            dialog.dataLayerRoot = *root;
            dialog.dataLayerRead = true;
        }
    }
    return true;
}

QString DataLayerRoot()
{
    return fileDialogState().dataLayerRoot;
}

CFD_FOLDER_TYPE FolderTypeOfName(const QString& name)
{
    auto is = [&](const char16_t* kind) {
        return name.compare(QString::fromUtf16(kind), Qt::CaseInsensitive) == 0;
    };
    if (is(u"Contacts"))
        return CFD_FOLDER_CONTACTS;
    // "My Messages" has to be matched here, before the test for names that start with "My " would
    // make it CFD_FOLDER_OTHER, as it does "My Pictures".
    if (is(u"Messaging") || is(u"Messages") || is(u"Text Messages") || is(u"My Messages"))
        return CFD_FOLDER_MESSAGES;
    if (is(u"Calendar"))
        return CFD_FOLDER_CALENDAR;
    if (is(u"Retrieved Files") || name.startsWith(u"My "_qs, Qt::CaseInsensitive))
        return CFD_FOLDER_OTHER;
    return CFD_FOLDER_UNKNOWN;
}

CFD_FOLDER_TYPE FolderTypeFromXml(const QString& folderXml)
{
    return FolderTypeOfName(firstText(folderXml, u"Name"_qs));
}

bool CheckFolderAllowsAdd(const QString& folderXml)
{
    // A file that cannot be read or has no such element gives an empty text and so allows adding.
    // The letter is compared with case.
    return !firstText(folderXml, u"Forbidden"_qs).contains(u'A');
}

} // namespace ostrel

ostrel::CFD_FOLDER_TYPE CFD_GetFolderType(const QString& path)
{
    using namespace ostrel;
    if (!LoadFileDialogResources() || path.isEmpty())
        return CFD_FOLDER_OTHER;
    // Tested before the root, since a mirror folder outside the data layer would otherwise be
    // answered as CFD_FOLDER_OTHER.
    if (IsPhoneShellPath(path) || IsMirrorPath(path))
        return CFD_FOLDER_PHONE;
    const QString root = DataLayerRoot();
    // Without a known root no path is ruled out here, and a folder.xml alone decides.
    if (!root.isEmpty() && !IsWithinFolder(path, root))
        return CFD_FOLDER_OTHER;
    const QFileInfo info(path);
    // A file, or a path that does not exist, is judged by the folder that holds it.
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    const QString description = topmostFolderXml(folder);
    // No folder.xml gives CFD_FOLDER_OTHER, while one with an unfamiliar name gives
    // CFD_FOLDER_UNKNOWN.
    return description.isEmpty() ? CFD_FOLDER_OTHER : FolderTypeFromXml(description);
}
