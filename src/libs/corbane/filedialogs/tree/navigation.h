#pragma once

#include "platform/export.h"

#include <QModelIndex>
#include <QStringList>

#include <optional>

class CFileFolderModel;

// How a file dialog finds its way through the model, without any widget.
namespace corbane {

/// The folders that have been shown. The invalid index is the top level.
class KAVREL_EXPORT FolderHistory
{
public:
    void visit(const QModelIndex& folder);
    void clear() { m_paths.clear(); }
    bool canGoBack() const { return m_paths.size() > 1; }
    /// The latest earlier folder that still exists.
    std::optional<QModelIndex> goBack(CFileFolderModel& model);

private:
    QStringList m_paths;
};

/// What the text of a file name field means.
struct TypedText
{
    enum Kind {
        Nothing,
        Up,
        Folder,   ///< `index` is that folder.
        File,     ///< `index` is that file.
        NewName,  ///< `name` is not in the folder `index`, which is invalid for the top level.
        Wildcard, ///< The same, for a name with "*" or "?".
        NoSuchPath,
    };

    Kind kind = Nothing;
    QModelIndex index = {};
    QString name = {};
};

/// A path, absolute or from `shownFolder`, where "~" may stand for the home folder.
KAVREL_EXPORT TypedText resolveTypedText(CFileFolderModel& model, const QString& text,
                                         const QModelIndex& shownFolder);

/// A shortcut's target, and any other item itself. Invalid when the target is missing; the
/// shortcut's row is then removed, so take its name first.
KAVREL_EXPORT QModelIndex followShortcut(CFileFolderModel& model, const QModelIndex& index);

/// Whether a dialog offers to make a folder in this one.
KAVREL_EXPORT bool canCreateFolderIn(const QModelIndex& folder);

} // namespace corbane
