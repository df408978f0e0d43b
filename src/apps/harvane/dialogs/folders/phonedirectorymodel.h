#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QPointer>

namespace harvane {

class QellDevice;
class QellOrrickThread;
class QellPhoneDirectoryItem;

/// The folders of one phone as a tree, filled by a worker that lists them and extended as the
/// user expands folders. A new folder is added as an entry that the user names; the name is
/// then created on the phone, and a refused one is taken away again.
class QellPhoneDirectoryModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Roles { PathRole = Qt::UserRole + 1, ReadOnlyRole };

    explicit QellPhoneDirectoryModel(QObject* parent);
    ~QellPhoneDirectoryModel() override;

    void setDevice(const QPointer<QellDevice>& phone);
    /// Makes the tree's root and starts the worker; false without a phone.
    bool populate();
    /// Asks the phone to create the new entry under `name`; false when it may not be.
    bool requestCreateFolder(const QModelIndex& index, const QVariant& name);
    /// Takes the new entry away and has its parent selected.
    void removeNewFolder(const QModelIndex& index);
    QModelIndex indexOfPath(const QString& path) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    /// Adds one new folder entry at the end of `parent`, under a name that no sibling has.
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    /// The folder that the dialog wants preselected; set before `populate`.
    QString selectPath;

signals:
    void Sig_doSelect(const QModelIndex& prti);
    void Sig_populated();

public slots:
    void doFolderFound(const QString& parent_path, const QString& path, const QString& label,
                       bool isReadOnly);
    void doExpandFolder(const QModelIndex& parent);
    void doDonePopulating();

private slots:
    void doFolderCreated(const QString& path, bool created);

private:
    bool startScan(const QString& path);
    QellPhoneDirectoryItem* itemOf(const QModelIndex& index) const;
    QModelIndex indexOf(QellPhoneDirectoryItem* item) const;
    QellPhoneDirectoryItem* addItem(QellPhoneDirectoryItem* parent, const QString& path);
    QString unusedNewFolderPath(QellPhoneDirectoryItem* parent) const;
    void forget(QellPhoneDirectoryItem* item);
    void forgetPath(QellPhoneDirectoryItem* item);

    QPointer<QellDevice> device;
    QellPhoneDirectoryItem* rootItem = nullptr;
    QPointer<QellPhoneDirectoryItem> newItem;
    QPointer<QellOrrickThread> thread;
    /// Every folder of the tree by its path, so that a found folder finds its parent at once.
    QHash<QString, QellPhoneDirectoryItem*> itemsByPath;
    /// The named entries whose creation the phone has not answered yet, by their full path.
    QHash<QString, QPointer<QellPhoneDirectoryItem>> pendingCreations;
};

} // namespace harvane
