#pragma once

#include "harvane/grid/applicationlistitem.h"

#include <QAbstractItemModel>
#include <QList>

#include <mutex>

namespace harvane {

class QellApplicationListModelThread;

/// The grid's items in two groups, the programs (row 0) and the add-ons (row 1). Threads, one
/// per program folder of the launcher's settings, find the items; the content is complete when
/// `contentUpdateFinished` comes. Each group holds at most one item of a title.
class QellApplicationListModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit QellApplicationListModel(QObject* parent = nullptr);
    ~QellApplicationListModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    /// Null for a group or an invalid index.
    QellApplicationListItem* itemFromIndex(const QModelIndex& index) const;

    /// Take the item unless the group holds one of that title; a refused item stays the caller's.
    bool addApplication(QellApplicationListItem* item);
    bool addAddon(QellApplicationListItem* item);
    /// By row, then column; items of one place keep their order.
    void sortApplications();
    int applicationCount() const;
    int addonCount() const;
    /// Copies, for the menus, in list order.
    QList<QellApplicationListItem*> applications() const;
    QList<QellApplicationListItem*> addons() const;

    // The add-ons that the web update offers, recorded in the settings file until they are
    // installed at their version or offered no more. For the GUI thread.
    void addFakeAddon(const QString& displayName, const QString& downloadSource,
                      const QString& iconPath, const QString& version, const QString& upgradeCode);
    /// Offers the recorded add-ons again, those not installed since; the web update's notice
    /// tells whether any is.
    void loadFakeAddons();
    /// Every offered add-on goes, with its record.
    void clearFakeAddons();

    /// The statistics index of a program's file name or a view's word, in any letter case.
    static int applicationIndex(const QString& key);

    /// The folders that the launcher's settings name, by value names that start "ApplicationPath".
    static QStringList applicationFolders();

    bool pressFlag = false;

signals:
    void contentUpdateFinished();

public slots:
    void resetContent();
    /// The offer of the successor suite is made again, as the web update last found it.
    void resetContentFromWebUpdate();

private:
    struct Group
    {
        QList<QellApplicationListItem*> items;
        mutable std::mutex mutex;
    };

    static bool addTo(Group& group, QellApplicationListItem* item);
    static void clear(Group& group);
    const Group* groupOf(const QModelIndex& index) const;
    void startEnumeration(const QString& folder, bool enumerate);
    /// The thread has ended; once the last one has, the content is complete.
    void finishedEnumeration(QellApplicationListModelThread* thread);
    /// An add-on added on the GUI thread, which the views learn of; false for a title listed.
    bool insertAddon(QellApplicationListItem* item);
    void removeAddon(const QString& title);
    /// The main window no longer holds the offer of the successor suite, which is going.
    static void forgetBrollaOffer();

    Group m_applications;
    Group m_addons;
    qint16 m_runningEnumerations = 0;
};

} // namespace harvane
