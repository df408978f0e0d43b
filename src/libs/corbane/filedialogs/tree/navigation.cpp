#include "corbane/filedialogs/tree/navigation.h"

#include "corbane/filedialogs/tree/filefoldermodel.h"
#include "platform/folders.h"

namespace corbane {

namespace {

using Item = CFileFolderItem;

constexpr int kMaxPathLengthForNewFolder = 249;

bool isFolder(const QModelIndex& index)
{
    return index.data(Item::IsFolderRole).toBool();
}

bool exists(const QModelIndex& index)
{
    return index.data(Item::ExistsRole).toBool();
}

/// As in a shell, "~" stands for the home folder.
QString withHomeFolder(const QString& text)
{
    if (text != u"~" && !text.startsWith(u"~/"))
        return text;
    return platform::knownFolder(platform::Folder::Home) + text.sliced(1);
}

} // namespace

void FolderHistory::visit(const QModelIndex& folder)
{
    const QString path = folder.data(Item::PathRole).toString();
    if (m_paths.isEmpty() || m_paths.last() != path)
        m_paths.append(path);
}

std::optional<QModelIndex> FolderHistory::goBack(CFileFolderModel& model)
{
    while (canGoBack()) {
        m_paths.removeLast();
        const QString path = m_paths.last();
        if (path.isEmpty())
            return QModelIndex();

        QStringList rest;
        const QModelIndex folder = model.indexForPath(path, &rest);
        if (rest.isEmpty() && exists(folder))
            return folder;
    }
    return std::nullopt;
}

TypedText resolveTypedText(CFileFolderModel& model, const QString& text,
                           const QModelIndex& shownFolder)
{
    if (text.trimmed().isEmpty() || text == u".")
        return {};
    if (text == u"..")
        return {TypedText::Up};

    const QString path = withHomeFolder(text);
    QStringList rest;
    const QModelIndex found = CFileFolderModel::isAbsolutePath(path)
                                  ? model.indexForPath(path, &rest)
                                  : model.indexForRelativePath(path, shownFolder, &rest);
    if (rest.isEmpty() && found.isValid())
        return {isFolder(found) ? TypedText::Folder : TypedText::File, found};
    if (rest.size() != 1 || (found.isValid() && !isFolder(found)))
        return {TypedText::NoSuchPath};

    const QString name = rest.first();
    if (name == u"." || name == u".." || name == u"/")
        return {TypedText::NoSuchPath};
    const bool isWildcard = name.contains(u'*') || name.contains(u'?');
    return {isWildcard ? TypedText::Wildcard : TypedText::NewName, found, name};
}

QModelIndex followShortcut(CFileFolderModel& model, const QModelIndex& index)
{
    if (!index.data(Item::IsShortcutRole).toBool())
        return index;
    const QModelIndex target = model.shortcutTarget(index);
    if (exists(target))
        return target;
    model.removeItem(index);
    return {};
}

bool canCreateFolderIn(const QModelIndex& folder)
{
    return folder.data(Item::CanCreateFolderRole).toBool()
           && folder.data(Item::PathLengthRole).toInt() <= kMaxPathLengthForNewFolder;
}

} // namespace corbane
