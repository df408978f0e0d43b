#include "bookmarks/favorites/favoritenames.h"

#include <QStringList>

namespace bookmarks {

namespace {

constexpr char16_t kFolderSeparator = u'\\';

bool cannotBeInName(QChar c)
{
    static const QString kForbidden = u"/:*?\"<>|"_qs;
    return c.category() == QChar::Other_Control || kForbidden.contains(c);
}

QString withoutForbidden(QString text)
{
    text.removeIf(cannotBeInName);
    return text.trimmed();
}

QString withoutLeadingDots(const QString& name)
{
    qsizetype dots = 0;
    while (dots < name.size() && name[dots] == u'.')
        ++dots;
    return name.mid(dots).trimmed();
}

} // namespace

QString CleanFavoriteName(const QString& name)
{
    QString text = name;
    return withoutLeadingDots(withoutForbidden(text.remove(kFolderSeparator)));
}

QString CleanFavoriteParentPath(const QString& path)
{
    QStringList folders = withoutForbidden(path).split(kFolderSeparator);
    for (QString& folder : folders) {
        if (!IsDotName(folder.trimmed()))
            folder = withoutLeadingDots(folder.trimmed());
    }
    return folders.join(kFolderSeparator);
}

bool IsDotName(const QString& name)
{
    return name == u"."_qs || name == u".."_qs;
}

QString GetFavoriteTitle(const QString& path)
{
    const qsizetype separator = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    if (separator < 0)
        return {};
    const QString name = path.mid(separator + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

} // namespace bookmarks
