/*
 * Tests, splits and joins path texts without looking at the disk.
 */
#include "corbane/filedialogs/tree/pathrules.h"

#include "corbane/services/corbane.h"
#include "phone/phonepath.h"

#include <algorithm>

namespace corbane {

bool isPhonePath(QStringView path)
{
    constexpr qsizetype kSerialStart = 2;
    constexpr qsizetype kSerialLength = 15;
    constexpr qsizetype kSerialEnd = kSerialStart + kSerialLength;
    const auto isSeparator = [](QChar c) { return c == u'/' || c == u'\\'; };

    // The length is tested first, because first() and sliced() need that many characters.
    // "//123456789012345" passes alone or with a slash and more behind it; a sixteenth digit makes
    // it fail.
    return path.size() >= kSerialEnd && std::ranges::all_of(path.first(kSerialStart), isSeparator)
           && std::ranges::all_of(path.sliced(kSerialStart, kSerialLength),
                                  [](QChar c) { return c.isDigit(); })
           && (path.size() == kSerialEnd || isSeparator(path[kSerialEnd]));
}

bool isValidFileName(const QString& name)
{
    return fileNamePattern().match(name).hasMatch();
}

QStringList splitPhonePath(QString path)
{
    return phone::PhonePath(path.replace(u'/', u'\\')).parts();
}

QStringList splitPCPath(const QString& path)
{
    QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    // The split drops the empty part before a leading slash, so the root is put back: "/home/a"
    // gives "/", "home", "a".
    if (path.startsWith(u'/'))
        parts.prepend(u"/"_qs);
    return parts;
}

QString joinPath(const QString& folder, const QString& name)
{
    // The root already ends with a slash, so "/" and "home" give "/home".
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QString quotedNames(const QStringList& names)
{
    // value(0) turns an empty list into an empty text.
    return names.size() < 2 ? names.value(0) : u'"' + names.join(u"\" \"") + u'"';
}

} // namespace corbane
