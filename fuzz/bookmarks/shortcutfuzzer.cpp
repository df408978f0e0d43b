#include "bookmarks/favorites/shortcut.h"
#include "bookmarks/text/initext.h"

/// Any bytes read as a shortcut file and as the browser's profile list; a url that reads is
/// written as a shortcut that reads back to it with the default protocol added.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    bookmarks::IniValue(bytes, u"Profile0"_qs, u"Path"_qs);
    bookmarks::IniValue(bytes, u"Profile0"_qs, u"IsRelative"_qs);
    const std::optional<QString> url =
        bookmarks::IniValue(bytes, u"InternetShortcut"_qs, u"URL"_qs);
    if (!url || url->isEmpty())
        return 0;
    const QString stored = bookmarks::WithDefaultProtocol(*url);
    const std::optional<QString> read =
        bookmarks::IniValue(bookmarks::ShortcutText(stored), u"InternetShortcut"_qs, u"URL"_qs);
    QString expected = stored;
    expected.remove(u'\r').remove(u'\n');
    if (!read || *read != expected.trimmed())
        __builtin_trap();
    return 0;
}
