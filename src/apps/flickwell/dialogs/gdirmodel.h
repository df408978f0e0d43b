#pragma once

#include "flickwell/dialogs/gdiritem.h"

#include <QAbstractItemModel>
#include <QFileIconProvider>

namespace flickwell {

/// The PC's folders below Desktop, My Documents, My Network Places and the drives. A folder is
/// read once, when it is first expanded.
class CGDirModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum { PathRole = Qt::UserRole + 1 };

    CGDirModel(QObject* parent, bool writableDrivesOnly);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& = {}) const override { return 1; }
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    /// Makes one new folder on disk and appends it, whatever the row and the count.
    bool insertRows(int row, int count, const QModelIndex& parent) override;
    /// Renames the folder on disk, or makes it when it is gone.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

public slots:
    void refreshIndex(const QModelIndex& index);

private:
    CGDirItem* itemAt(const QModelIndex& index) const;
    void addTopLevel(const QString& name, const QString& path, QFileIconProvider::IconType icon);

    std::unique_ptr<CGDirItem> m_root = std::make_unique<CGDirItem>();
    QFileIconProvider m_icons;
};

} // namespace flickwell
