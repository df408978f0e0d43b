#include "bookmarks/favorites/favoritenames.h"

namespace bookmarks {

namespace {

QString withoutForbidden(QString text)
{
    static const QString kForbidden = u"/:*?\"<>|"_qs;
    text.removeIf([](QChar c) { return kForbidden.contains(c); });
    return text.trimmed();
}

} // namespace

QString CleanFavoriteName(const QString& name)
{
    QString text = name;
    return withoutForbidden(text.remove(u'\\'));
}

QString CleanFavoriteParentPath(const QString& path)
{
    return withoutForbidden(path);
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
