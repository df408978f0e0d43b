#pragma once

#include "corbane/filedialogs/tree/filefolderitem.h"

#include <QHash>

class QFileInfo;

/// A drive, folder or file of the PC. Below the top level its path follows from its parent's, so
/// renaming a folder moves all that is listed in it.
class KAVREL_EXPORT CPCFileFolderItem : public CFileFolderItem
{
public:
    /// A top-level row that shows the folder at `path` as `displayName`.
    static Pointer makePlace(const QString& path, const QString& displayName, unsigned flags,
                             bool foldersOnly);

    QVariant data(int column, int role) const override;
    bool isWritable() const override;
    bool exists() const override;
    Task existenceCheck() const override;
    bool hasChildren() const override;
    QString path() const override;
    QString linkTarget() const override;

    /// Leaves out hidden entries, and with `foldersOnly` also files and links.
    Lister lister(bool foldersOnly) const override;
    Pointer unlistedChild(const QString& name, bool foldersOnly) const override;
    PictureReader pictureReader() const override;
    void extractIcon(const QImage& picture) override;

    Maker createNewFolder(const QString& name, bool foldersOnly) const override;
    Task rename(const QString& newName) const override;
    void takeNewName(const QString& newName) override;
    /// Never follows a link. A folder that has been shown keeps the entries that were not.
    Task deleteItem(bool toRecycleBin) const override;
    void updateModifiedTime() override;

private:
    /// From a type's name to its description, which is slow to look up.
    using TypeTexts = QHash<QString, QString>;

    CPCFileFolderItem(const QFileInfo& info, bool foldersOnly, TypeTexts& typeTexts);
    /// The item of what `folder` holds under `name`; null when there is none.
    static Pointer childOf(const QString& folder, const QString& name, bool foldersOnly);
    /// Null for what is neither file nor folder.
    static std::unique_ptr<CPCFileFolderItem> make(const QFileInfo& info, bool foldersOnly,
                                                   TypeTexts& typeTexts);

    QString m_placePath;
    bool m_hasSubFolders = false;
};
