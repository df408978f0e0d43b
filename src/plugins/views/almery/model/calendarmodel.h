#pragma once

#include "almery/model/abstractcalendarmodel.h"
#include "almery/model/calendaritem.h"

#include <QHash>
#include <QMutex>
#include <QStringList>

#include <memory>

class CDayIndex;

/// The entries of the selected phone: the table of the list page (ten columns) and the source of
/// the graphics views.
///
/// Lives on the GUI thread. The read operation fills the staging list on its thread, and the
/// entries move into the rows when its end arrives. The date queries run on any thread: they copy
/// the rows under the lock and work on the copy. Signals go out after the lock is released.
class CCalendarModel : public CAbstractCalendarModel
{
    Q_OBJECT

public:
    enum Column {
        TypeColumn,
        SubjectColumn,
        LocationColumn,
        DescriptionColumn,
        StartColumn,
        EndColumn,
        AlarmStateColumn,
        AlarmTimeColumn,
        RecurrenceColumn,
        RecurrenceEndColumn,
        ColumnCount
    };

    /// The role that holds an entry's item number.
    static constexpr int kItemNumberRole = Qt::UserRole + 100;

    explicit CCalendarModel(QObject* parent = nullptr);
    ~CCalendarModel() override;

    static const QStringList& columnHeaders();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(int row, int column,
                      const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    QStringList mimeTypes() const override;
    /// Writes the entries of the indexes into a vCalendar file in the temporary folder.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

    void getItemsForDate(QDateTime date, QList<CDefaultCalendarItem>* list) override;
    int getFirstItemsForDate(QDateTime date, QList<CDefaultCalendarItem>* list,
                             int maxCount) override;
    bool hasItemsForDate(QDateTime date) override;
    QMimeData* mimeDataForItems(QList<CDefaultCalendarItem> items) override;
    bool queryFlag(int flag) override;
    void activateGraphicItem(CDefaultCalendarItem item) override;
    void requestNewEvent(QDateTime start, QDateTime end) override;
    void updateItemFromView(CDefaultCalendarItem item, int shiftSeconds) override;
    /// The drag and copy data of entries: one for each uid, those without one left out.
    QMimeData* mimeData(QList<CCalendarItem> items);

    /// Appends the entries that occur on the day to the list and sorts it into display order.
    void getCalendarItemsForDate(QDateTime date, QList<CCalendarItem>* list);

    CCalendarItem findItem(const CDefaultCalendarItem& item) const;
    /// Works for an index of this model and of a proxy over it.
    CCalendarItem itemFromIndex(const QModelIndex& index) const;
    QList<CCalendarItem> itemsFromGraphicItems(const QList<CDefaultCalendarItem>& items) const;

    /// Empties the staging list, with `copyRows` fills it with the rows, and lends it out. A read
    /// gets its own list instead: see `takeStagingList`.
    QList<CCalendarItem>* stagingList(bool copyRows);
    int itemCount() const;
    void setSupportedTypes(const QList<int>& types);
    void setClipboardTag(const QString& tag) { m_clipboardTag = tag; }
    QString clipboardTag() const { return m_clipboardTag; }

    void setFirstDayOfTheWeek(int day);
    void setFirstWeekOfTheYear(int rule);
    int firstDayOfTheWeek() const;
    int firstWeekOfTheYear() const;

    /// The display order of the entries of one day.
    static bool itemLessThan(const CCalendarItem& a, const CCalendarItem& b);
    static CDefaultCalendarItem toGraphicItem(const CCalendarItem& entry);
    /// With the all-day flag already known.
    static CDefaultCalendarItem toGraphicItem(const CCalendarItem& entry, bool allDay);
    /// Appends each entry that occurs on the date's day, a repeating one with the occurrence that
    /// it stands for; with `firstOnly`, stops after the first.
    static void collectItemsForDate(const QDateTime& date, const QList<CCalendarItem>& items,
                                    QList<CCalendarItem>* result, bool firstOnly);

signals:
    void Sig_FirstDayOftheWeekChanged();
    void TemporaryFileCreated(QString strFilePath);
    void ClearTempFile();
    void Sig_graphicItemActivated(CCalendarItem item);
    void Sig_newEvent(QDateTime startDate, QDateTime endDate);
    void Sig_EventUpdatedInView(CCalendarItem item);

public slots:
    bool addCalendarItem(CCalendarItem* pNewItem);
    bool updateCalendarItem(CCalendarItem* pItem);
    void updateCalendarItems(QList<CCalendarItem>* items);
    void setCalendarItems(QList<CCalendarItem>* items);
    /// Moves the staged entries into the rows.
    void itemsListUpdated(bool silent);
    /// The entries of a read replace the rows.
    void takeReadEntries(const QList<CCalendarItem>& entries);
    void clearItems();

private:
    /// The entries as the date queries see them; taken under the lock.
    std::shared_ptr<const CDayIndex> dayIndex() const;
    /// After every change of the rows, on the GUI thread: the day index and the lookups.
    void refreshIndex();
    /// The first row of a uid and of an item number is the one that is found.
    void addToLookups(qsizetype row);
    QVariant cellValue(const CCalendarItem& entry, int column) const;
    QVariant toolTip(const CCalendarItem& entry, int column) const;
    QMimeData* writeDragData(const QList<CCalendarItem>& entries, const QByteArray& tag) const;
    void fillRows(const QList<CCalendarItem>& entries);
    bool isSupported(const CCalendarItem& entry) const;

    QList<CCalendarItem> m_rows;
    QList<CCalendarItem> m_staging;
    QString m_clipboardTag;
    QList<int> m_supportedTypes;
    std::shared_ptr<const CDayIndex> m_index;
    QHash<QByteArray, qsizetype> m_rowOfUid;
    QHash<int, qsizetype> m_rowOfNumber;
    mutable QMutex m_lock;
};
