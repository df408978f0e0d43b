/*
 * Answers a dialog's questions about where to go: back in the history, to a typed path or to a
 * shortcut's target. The model does the searching and reports to a callback, from which the next
 * step starts, so results reach the caller through `done` and not as return values. Indexes that
 * have to last until a later answer are held as persistent ones, and the history holds paths
 * instead.
 */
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

/// Of a shortcut's target, which is on the PC and answers at once.
bool exists(const QModelIndex& index)
{
    return index.data(Item::ExistsRole).toBool();
}

/// As in a shell, "~" stands for the home folder.
QString withHomeFolder(const QString& text)
{
    // "~/docs" becomes the home folder followed by "/docs", while "~docs" stays an ordinary name.
    if (text != u"~" && !text.startsWith(u"~/"))
        return text;
    return platform::knownFolder(platform::Folder::Home) + text.sliced(1);
}

} // namespace

void FolderHistory::visit(const QModelIndex& folder)
{
    const QString path = folder.data(Item::PathRole).toString();
    // Showing the same folder again, as after going back to it, adds no second entry.
    if (m_paths.isEmpty() || m_paths.last() != path)
        m_paths.append(path);
}

void FolderHistory::goBack(CFileFolderModel& model, BackDone done)
{
    if (!canGoBack())
        return done(std::nullopt);
    // The last entry is the folder shown now, so the one before it becomes the candidate. With A,
    // B, C and B deleted, the first call drops C and fails on B, the second drops B and offers A.
    // The folder that is found stays in the list as the current one.
    m_paths.removeLast();
    const QString path = m_paths.last();
    if (path.isEmpty())
        return done(QModelIndex());

    model.findPath(path, [this, &model, done](const QModelIndex& found, const QStringList& rest) {
        if (!rest.isEmpty() || !found.isValid())
            return goBack(model, done);
        // Rows may come and go before the check answers, so the index is kept persistent and
        // tested again.
        const QPersistentModelIndex folder = found;
        model.checkExists({folder}, [this, &model, folder, done](const QList<bool>& exist) {
            if (exist.value(0) && folder.isValid())
                done(folder);
            else
                goBack(model, done);
        });
    });
}

namespace {

TypedText meaningOf(const QModelIndex& found, const QStringList& rest)
{
    if (rest.isEmpty() && found.isValid())
        return {isFolder(found) ? TypedText::Folder : TypedText::File, found};
    // One missing name below a folder or the top level can be a new name. Two missing names, or a
    // name below a file, lead nowhere.
    if (rest.size() != 1 || (found.isValid() && !isFolder(found)))
        return {TypedText::NoSuchPath};

    const QString name = rest.first();
    if (name == u"." || name == u".." || name == u"/")
        return {TypedText::NoSuchPath};
    const bool isWildcard = name.contains(u'*') || name.contains(u'?');
    return {isWildcard ? TypedText::Wildcard : TypedText::NewName, found, name};
}

} // namespace

void resolveTypedText(CFileFolderModel& model, const QString& text, const QModelIndex& shownFolder,
                      std::function<void(const TypedText&)> done)
{
    if (text.trimmed().isEmpty() || text == u".")
        return done({});
    if (text == u"..")
        return done({TypedText::Up});

    const QString path = withHomeFolder(text);
    // Takes over `done`, which must not be called in this function from here on.
    auto tell = [done = std::move(done)](const QModelIndex& found, const QStringList& rest) {
        done(meaningOf(found, rest));
    };
    if (CFileFolderModel::isAbsolutePath(path))
        model.findPath(path, std::move(tell));
    else
        model.findRelativePath(path, shownFolder, std::move(tell));
}

void followShortcut(CFileFolderModel& model, const QModelIndex& index,
                    std::function<void(const QModelIndex&)> done)
{
    if (!index.data(Item::IsShortcutRole).toBool())
        return done(index);
    const QPersistentModelIndex shortcut = index;
    model.findShortcutTarget(shortcut, [&model, shortcut, done](const QModelIndex& target) {
        if (exists(target))
            return done(target);
        // The row may have vanished while the target was looked up.
        if (shortcut.isValid())
            model.removeItem(shortcut);
        done({});
    });
}

bool canCreateFolderIn(const QModelIndex& folder)
{
    // The limit is inclusive: a path length of 249 still qualifies, 250 does not.
    return folder.data(Item::CanCreateFolderRole).toBool()
           && folder.data(Item::PathLengthRole).toInt() <= kMaxPathLengthForNewFolder;
}

} // namespace corbane
