/*
 * Builds an HTML page and its two pictures as temporary files from the resources of a theme.
 * BuildStartPage chooses unused names, lets ExtractResourceToFile write the pictures, then fills
 * the placeholders of the template and saves it as UTF-16. The files made are added to the
 * caller's list, which is also consulted when names are chosen; deleting them is left to the
 * caller.
 */
#include "sync/engines/bookmarks/engine/startpage.h"

#include "sync/engines/bookmarks/engine/enginelog.h"
#include "sync/engines/bookmarks/engine/enginetexts.h"

#include "platform/codepage.h"
#include "platform/folders.h"
#include "platform/resources/resourcemodule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>

namespace pindle {

namespace {

constexpr std::uint32_t kTemplate = 3517;
constexpr std::uint32_t kLogo = 5015;
constexpr std::uint32_t kBackground = 5016;

std::uint32_t tickCount()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits, so the count starts again after about 49.7 days. That does
    // no harm, as it is only the starting point of a search for a name.
    return std::uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

/// A name in the temporary folder from the prefix and the tick count that no file has yet.
QString freeName(const QString& prefix, const QString& suffix, const QStringList& taken)
{
    const QDir folder(platform::knownFolder(platform::Folder::Temporary));
    // Each taken name raises the number by one. The number is written in hexadecimal with at least
    // four digits: 26 with the prefix "logo" gives "logo001a.tmp".
    for (std::uint32_t ticks = tickCount();; ++ticks) {
        const QString path = folder.filePath(
            QStringLiteral("%1%2%3").arg(prefix).arg(ticks, 4, 16, QChar(u'0')).arg(suffix));
        if (!QFileInfo::exists(path) && !taken.contains(path))
            return path;
    }
}

QString fileAddress(const QString& path)
{
    return u"file://"_qs + path;
}

} // namespace

syncmodel::HRESULT ExtractResourceToFile(const platform::ResourceModule* module, std::uint32_t id,
                                         platform::ResourceType type, const QString& path)
{
    // A null module and a missing resource end alike, before the file is opened, so neither leaves
    // an empty file behind.
    const std::optional<QByteArray> bytes = module ? module->data(type, id) : std::nullopt;
    if (!bytes)
        return syncmodel::E_HANDLE;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return syncmodel::E_FAIL;
    return file.write(*bytes) == bytes->size() ? syncmodel::S_OK : syncmodel::E_UNEXPECTED;
}

QString BuildStartPage(const platform::ResourceModule* theme, QStringList& temporaryFiles)
{
    if (!theme)
        return {};
    const QString logo = freeName(u"logo"_qs, u".tmp"_qs, temporaryFiles);
    const QString background = freeName(u"bg"_qs, u".tmp"_qs, temporaryFiles);
    // A picture that cannot be extracted does not stop the page. Its path is filled in all the
    // same, but only a complete file joins the list.
    if (ExtractResourceToFile(theme, kLogo, platform::ResourceType::Gif, logo) == syncmodel::S_OK)
        temporaryFiles << logo;
    if (ExtractResourceToFile(theme, kBackground, platform::ResourceType::Jpeg, background)
        == syncmodel::S_OK)
        temporaryFiles << background;
    const std::optional<QByteArray> bytes = theme->data(platform::ResourceType::Html, kTemplate);
    // The pictures are already on the disk here and stay in the list, so the caller can remove
    // them although no page came of it.
    if (!bytes || bytes->isEmpty())
        return {};
    // The template is stored in the system's code page and has to be decoded before the translated
    // texts go in, which may hold characters outside that page.
    QString page = platform::fromSystemCodePage(*bytes);
    page.replace(u"#FF3SYNCTITLE#"_qs, CEngineLog::Text(kStartPageTitleText));
    page.replace(u"#CHARSET#"_qs, CEngineLog::Text(kPageCharsetText));
    page.replace(u"#BACKGROUNDPATH#"_qs, fileAddress(background));
    page.replace(u"#LOGOPATH#"_qs, fileAddress(logo));
    page.replace(u"#RTL#"_qs, CEngineLog::Text(kPageDirectionText));
    page.replace(u"#DIALOGTEXTCOLOUR#"_qs, u"000000"_qs);

    const QString path = freeName(u"LV"_qs, u".html"_qs, temporaryFiles);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    // The two bytes are the mark of little-endian UTF-16, and each QChar adds two more: a page
    // holding just "A" would be FF FE 41 00.
    QByteArray content("\xFF\xFE", 2);
    content.append(reinterpret_cast<const char*>(page.utf16()), page.size() * 2);
    file.write(content);
    // Closing writes out the buffered content before the path is handed on to be opened by the
    // browser.
    file.close();
    temporaryFiles << path;
    return path;
}

} // namespace pindle
