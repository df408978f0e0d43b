#pragma once

#include "flickwell/core/collection/fileitem.h"

#include <QTreeWidgetItem>

namespace flickwell {

/// A row of an FLZorvTreeView: a video, or the header of a group.
class TreeItem : public QTreeWidgetItem
{
public:
    TreeItem(FileItem* record, const QStringList& texts);
    explicit TreeItem(const QString& groupName);

    /// Null for a group, and once the record is gone.
    FileItem* fileItem() const { return m_record; }
    bool isGroup() const { return m_uuid.isNull(); }
    void setTexts(const QStringList& texts);
    /// Takes only the playing time from a row's texts.
    void setDurationText(const QStringList& texts);

private:
    friend class FLZorvTreeView;

    QPointer<FileItem> m_record;
    /// What the view has filed the row under.
    QUuid m_uuid;
};

} // namespace flickwell
