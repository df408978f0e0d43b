#pragma once

#include "platform/export.h"

#include <QModelIndex>
#include <QStringList>

#include <functional>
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
    using BackDone = std::function<void(std::optional<QModelIndex> folder)>;
    /// Finds the latest earlier folder that still exists; nothing when there is none. The history
    /// must outlive the model's operations.
    void goBack(CFileFolderModel& model, BackDone done);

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

/// A path, absolute or from `shownFolder`, where "~" may stand for the home folder. `done` gets
/// what it means once the folders on the way have been listed.
KAVREL_EXPORT void resolveTypedText(CFileFolderModel& model, const QString& text,
                                    const QModelIndex& shownFolder,
                                    std::function<void(const TypedText&)> done);

/// Tells a shortcut's target, and any other item itself, at once. Invalid when the target is
/// missing; the shortcut's row is then removed, so take its name first.
KAVREL_EXPORT void followShortcut(CFileFolderModel& model, const QModelIndex& index,
                                  std::function<void(const QModelIndex&)> done);

/// Whether a dialog offers to make a folder in this one.
KAVREL_EXPORT bool canCreateFolderIn(const QModelIndex& folder);

} // namespace corbane
