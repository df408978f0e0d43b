/*
 * Holds the calendar entries as a flat table, answers the views' cell and header queries, and
 * writes dragged entries to a temporary file. New entries pass through the staging list and the
 * type filter of fillRows, or change the rows directly; refreshIndex then rebuilds the lookups and
 * the day index. Rows change on the GUI thread under m_lock, so that thread reads them without it,
 * while other threads take the shared index from dayIndex. The mutex is not recursive:
 * refreshIndex, fillRows and clearItems must be called with it free.
 */
#include "almery/model/calendarmodel.h"

#include "almery/model/calendarfiles.h"
#include "almery/model/dayindex.h"
#include "almery/model/layout/graphicmodel.h"
#include "almery/model/recurrence.h"
#include "corbane/filter/listroles.h"
#include "phone/apiscope.h"
#include "platform/folders.h"
#include "styleapi/corvix.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QMutexLocker>
#include <QSignalBlocker>
#include <QUrl>

namespace {

/// The plug-in's id, the name of the private format of copied entries.
constexpr char kPrivateFormat[] = "{E22AFCEC-F907-493e-8A8A-737F32ECC07D}";
constexpr char kDragFileBase[] = "CalendarItems";
constexpr char kDragFileSuffix[] = ".VCS";
constexpr qsizetype kToolTipTextLength = 70;

// Column kinds of the common list's grouping.
constexpr int kTextColumn = 1;
constexpr int kDateColumn = 4;
constexpr int kValueColumn = 6;

// In the order of the Column enum, as are the titles in makeHeaders. A column added to the enum
// but not here would still compile and get kind 0.
constexpr int kColumnKinds[CCalendarModel::ColumnCount] = {
    kValueColumn, kTextColumn,  kTextColumn, kTextColumn,  kDateColumn,
    kDateColumn,  kValueColumn, kDateColumn, kValueColumn, kDateColumn};

QStringList makeHeaders()
{
    const auto header = [](const char* text) {
        return QCoreApplication::translate(
            "Column header text", text,
            qPrintable(QStringLiteral("Column header text: ") + QLatin1StringView(text)));
    };
    return {header("Type"),        header("Subject"),
            header("Location"),    header("Description"),
            header("Start date"),  header("End date"),
            header("Alarm state"), header("Alarm time"),
            header("Recurrence"),  header("Recurrence end date")};
}

QStyle::StandardPixmap typePixmap(int type)
{
    switch (type) {
    case CCalendarItem::Birthday:
        return corvix::SP_Birthday;
    case CCalendarItem::Memo:
        return corvix::SP_Memo;
    case CCalendarItem::Reminder:
        return corvix::SP_Reminder;
    default:
        return corvix::SP_Meeting;
    }
}

QVariant typeImage(int type)
{
    // Pixmaps and styles need a QApplication; under a plain QCoreApplication the cell stays
    // without a picture.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return {};
    return QApplication::style()->standardPixmap(typePixmap(type));
}

QString shortened(const QString& text)
{
    // A text of 70 characters stays whole; one of 71 becomes its first 70 and three dots.
    if (text.size() <= kToolTipTextLength)
        return text;
    return text.left(kToolTipTextLength) + QStringLiteral("...");
}

/// Creates the next free drag file name, so that no other drag, here or in another program,
/// writes into the same file.
bool openNewDragFile(QFile* file)
{
    const QString base = QDir::toNativeSeparators(platform::knownFolder(platform::Folder::Temporary)
                                                  + u'/' + QLatin1StringView(kDragFileBase));
    constexpr int kMaxCandidates = 1000;
    // Tries CalendarItems.VCS, CalendarItems(1).VCS and so on up to CalendarItems(999).VCS.
    for (int n = 0; n < kMaxCandidates; ++n) {
        const QString number = n == 0 ? QString() : u'(' + QString::number(n) + u')';
        file->setFileName(base + number + QLatin1StringView(kDragFileSuffix));
        // NewOnly checks for the file and creates it in one step, so two programs cannot both get
        // the same name.
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        // The open failed although the name is free, so the folder is the likely obstacle and
        // higher numbers would not help.
        if (!file->exists())
            return false;
    }
    return false;
}

int weekdayOf(const QDateTime& moment)
{
    // Qt counts from 1 for Monday to 7 for Sunday and gives 0 for an invalid date.
    return moment.date().dayOfWeek();
}

/// Whether an entry may last as long as it does: never longer than its repeat period.
bool fitsRepeatPeriod(const CCalendarItem& entry)
{
    // Indexed by recurrence type, 1 daily to 4 yearly. Month and year count with their shortest
    // length, so an entry that passes fits every period.
    constexpr int kDaysPer[] = {0, 1, 7, 28, 365};
    const int type = almery::recurrenceType(entry.recurrence());
    if (type < almery::kRecurrenceDaily || type > almery::kRecurrenceYearly)
        return true;
    // Counts the first and the last day: 3 to 5 June is 3 days, which fits a daily rule with
    // interval 3 but not one with interval 2.
    qint64 span = entry.startDateTime().date().daysTo(entry.endDateTime().date()) + 1;
    // A memo ends at the midnight after its last day, so the end date itself does not count: 3
    // June to 6 June 00:00 is 3 days, not 4.
    if (entry.type() == CCalendarItem::Memo)
        --span;
    return span <= qint64(kDaysPer[type]) * almery::ruleInterval(entry);
}

} // namespace

CCalendarModel::CCalendarModel(QObject* parent)
    : CAbstractCalendarModel(parent)
    , m_index(std::make_shared<const CDayIndex>())
{}

CCalendarModel::~CCalendarModel()
{
    // Silently: a view that heard of the change would collect again from a model that is going.
    const QSignalBlocker silence(this);
    clearItems();
}

const QStringList& CCalendarModel::columnHeaders()
{
    // Translated on the first call and then kept, so a translator installed later does not change
    // the titles.
    static const QStringList headers = makeHeaders();
    return headers;
}

int CCalendarModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CCalendarModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columnHeaders().size());
}

QModelIndex CCalendarModel::index(int row, int column, const QModelIndex& parent) const
{
    // The range is not checked here; data() answers a row past the end with an empty value.
    Q_UNUSED(parent);
    return createIndex(row, column);
}

QModelIndex CCalendarModel::parent(const QModelIndex& index) const
{
    Q_UNUSED(index);
    return {};
}

QVariant CCalendarModel::cellValue(const CCalendarItem& entry, int column) const
{
    switch (column) {
    case TypeColumn:
        return entry.typeName();
    case SubjectColumn:
        return entry.subject();
    case LocationColumn:
        return entry.location();
    case DescriptionColumn:
        // Changes the copy that description() returns; the entry keeps its line ends.
        return entry.description().replace(QLatin1StringView("\r\n"), QLatin1StringView("\n"));
    case StartColumn:
        return entry.startDateTime();
    case EndColumn:
        // Turns the exclusive end into the last moment covered: 6 June 00:00 is shown as 5 June
        // 23:59:59.
        if (entry.type() == CCalendarItem::Memo)
            return QDateTime(entry.endDateTime().date().addDays(-1), QTime(23, 59, 59));
        return entry.endDateTime();
    case AlarmStateColumn:
        return almery::alarmStateText(entry.alarmState());
    case AlarmTimeColumn:
        return entry.alarmDateTime();
    case RecurrenceColumn:
        return almery::recurrenceTypeText(entry.recurrence());
    case RecurrenceEndColumn:
        return entry.recurrenceEndDate();
    default:
        return QString();
    }
}

QVariant CCalendarModel::toolTip(const CCalendarItem& entry, int column) const
{
    if (entry.itemNumber() == 0)
        return QString();
    switch (column) {
    case TypeColumn:
        return entry.typeName() + QString::number(entry.itemNumber());
    case SubjectColumn:
    case LocationColumn:
    case DescriptionColumn:
        return shortened(cellValue(entry, column).toString());
    case AlarmStateColumn:
    case RecurrenceColumn:
    case StartColumn:
    case EndColumn:
    case AlarmTimeColumn:
    case RecurrenceEndColumn:
        return cellValue(entry, column);
    default:
        return QString();
    }
}

QVariant CCalendarModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const CCalendarItem& entry = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case SortValueRole:
        // An entry without an item number gives a blank row: no text and no tooltip, only the
        // type's picture.
        if (entry.itemNumber() == 0)
            return {};
        // Dates go out as QDateTime, not as text, so sorting on this value follows time.
        return cellValue(entry, index.column());
    case Qt::DecorationRole:
        return index.column() == TypeColumn ? typeImage(entry.type()) : QVariant();
    case Qt::ToolTipRole:
        return toolTip(entry, index.column());
    case ColumnFlagsRole:
        return 1;
    case kItemNumberRole:
        // An invalid value for number 0 tells itemFromIndex that there is nothing to look up.
        return entry.itemNumber() != 0 ? QVariant(entry.itemNumber()) : QVariant();
    default:
        return {};
    }
}

QVariant CCalendarModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    Q_UNUSED(orientation);
    const bool known = section >= 0 && section < ColumnCount;
    switch (role) {
    case Qt::DisplayRole:
        return known ? QVariant(columnHeaders()[section]) : QVariant();
    case ColumnTypeRole:
        return known ? kColumnKinds[section] : 1;
    case DefaultColumnRole:
        return known ? 1 : 0;
    default:
        return {};
    }
}

QStringList CCalendarModel::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

QMimeData* CCalendarModel::mimeData(const QModelIndexList& indexes) const
{
    QList<CCalendarItem> entries;
    for (const QModelIndex& index : indexes)
        entries.append(itemFromIndex(index));
    return writeDragData(entries, QByteArray(""));
}

QMimeData* CCalendarModel::mimeData(QList<CCalendarItem> items)
{
    return writeDragData(almery::uniqueEntriesByUid(items), m_clipboardTag.toLatin1());
}

QMimeData* CCalendarModel::mimeDataForItems(QList<CDefaultCalendarItem> items)
{
    return mimeData(itemsFromGraphicItems(items));
}

QMimeData* CCalendarModel::writeDragData(const QList<CCalendarItem>& entries,
                                         const QByteArray& tag) const
{
    auto* data = new QMimeData;
    // The cast is needed because Qt's mimeData() is const and signals are not. Sent before a name
    // is chosen, so a receiver that deletes the previous file at once frees its name.
    emit const_cast<CCalendarModel*>(this)->ClearTempFile();
    QFile file;
    // Without a file the caller still gets a data object, one with no formats, rather than null.
    if (!openNewDragFile(&file))
        return data;
    const QString path = file.fileName();
    // The phone layer's vCalendar converter must be initialised while the entries are written;
    // both scopes last until the return.
    const phone::ApiScope common(phone::Api::Common);
    const phone::ApiScope versit(phone::Api::Versit);
    almery::writeVCalendar(&file, entries);
    // Closing flushes the buffer, so the file is written out before its path is handed on.
    file.close();
    data->setUrls({QUrl::fromLocalFile(path)});
    data->setData(QLatin1StringView(kPrivateFormat), tag);
    emit const_cast<CCalendarModel*>(this)->TemporaryFileCreated(path);
    return data;
}

bool CCalendarModel::queryFlag(int flag)
{
    Q_UNUSED(flag);
    return false;
}

void CCalendarModel::activateGraphicItem(CDefaultCalendarItem item)
{
    // An item whose uid is not in the rows is announced too, as an empty entry.
    emit Sig_graphicItemActivated(findItem(item));
}

void CCalendarModel::requestNewEvent(QDateTime start, QDateTime end)
{
    emit Sig_newEvent(start, end);
}

void CCalendarModel::updateItemFromView(CDefaultCalendarItem item, int shiftSeconds)
{
    const qsizetype rowNumber = m_rowOfUid.value(item.uidBytes(), -1);
    if (rowNumber < 0)
        return;

    // All changes go into a copy, so an entry that fails the period check below leaves the row,
    // the index and the receivers untouched.
    CCalendarItem changed = m_rows[rowNumber];
    changed.setStartDateTime(item.startDateTime());
    changed.setEndDateTime(item.endDateTime());
    if (changed.hasAlarm())
        changed.setAlarm(changed.alarmState(), changed.alarmDateTime().addSecs(shiftSeconds));
    if (changed.isRecurring()) {
        if (changed.recurrenceEndDate().isValid())
            changed.setRecurrenceEndDate(changed.recurrenceEndDate().addSecs(shiftSeconds));
        if (almery::recurrenceType(changed.recurrence()) == almery::kRecurrenceWeekly) {
            // Clears bits 16 to 23, the weekdays, and keeps type, step and week of the month. Only
            // the new start's weekday is then set: a series on Monday and Wednesday whose start
            // moves to Thursday repeats on Thursday alone.
            std::uint32_t word = changed.recurrence() & ~0x00FF0000u;
            almery::addRecurrenceWeekday(word, weekdayOf(changed.startDateTime()));
            changed.setRecurrence(word);
        }
        if (!fitsRepeatPeriod(changed))
            return;
        // The series may not end before its first occurrence does: if that ends on 5 June at 10:00
        // and the rule at 00:00, the rule's end becomes 10:00.
        if (changed.recurrenceEndDate().isValid()
            && changed.endDateTime() > changed.recurrenceEndDate())
            changed.setRecurrenceEndDate(changed.endDateTime());
    }
    {
        const QMutexLocker locker(&m_lock);
        m_rows[rowNumber] = changed;
    }
    // Comes before the signals, so a view that collects again on layoutChanged sees the new times.
    refreshIndex();
    emit layoutChanged();
    emit Sig_EventUpdatedInView(changed);
}

CCalendarItem CCalendarModel::findItem(const CDefaultCalendarItem& item) const
{
    const qsizetype row = m_rowOfUid.value(item.uidBytes(), -1);
    return row >= 0 ? m_rows[row] : CCalendarItem();
}

CCalendarItem CCalendarModel::itemFromIndex(const QModelIndex& index) const
{
    // Asks the index itself instead of using its row: behind a sorting or filtering proxy the row
    // differs from the one in m_rows, while the item number passes through.
    const QVariant number = index.data(kItemNumberRole);
    if (!number.isValid())
        return {};
    const qsizetype row = m_rowOfNumber.value(number.toInt(), -1);
    return row >= 0 ? m_rows[row] : CCalendarItem();
}

QList<CCalendarItem>
CCalendarModel::itemsFromGraphicItems(const QList<CDefaultCalendarItem>& items) const
{
    QList<CCalendarItem> entries;
    for (const CDefaultCalendarItem& item : items) {
        // An unknown item yields an empty entry, so the result keeps the length and order of the
        // input.
        CCalendarItem entry = findItem(item);
        // The day comes from the displayed date, the time from the start: a 09:00 series shown on
        // 17 June gives 17 June 09:00.
        if (item.isRecurring())
            entry.setOccurrenceDateTime(
                QDateTime(item.displayDateTime().date(), item.startDateTime().time()));
        entries.append(entry);
    }
    return entries;
}

QList<CCalendarItem>* CCalendarModel::stagingList(bool copyRows)
{
    const QMutexLocker locker(&m_lock);
    m_staging.clear();
    if (copyRows)
        m_staging = m_rows;
    // Points to the model's own list. The lock covers only its preparation, so the caller must
    // have finished filling it before itemsListUpdated runs.
    return &m_staging;
}

int CCalendarModel::itemCount() const
{
    return int(m_rows.size());
}

void CCalendarModel::setSupportedTypes(const QList<int>& types)
{
    m_supportedTypes = types;
}

void CCalendarModel::setFirstDayOfTheWeek(int day)
{
    CGraphicModel::setFirstDayOfTheWeek(day);
    // One signal serves both week settings.
    emit Sig_FirstDayOftheWeekChanged();
}

void CCalendarModel::setFirstWeekOfTheYear(int rule)
{
    CGraphicModel::setFirstWeekOfTheYear(rule);
    emit Sig_FirstDayOftheWeekChanged();
}

int CCalendarModel::firstDayOfTheWeek() const
{
    return CGraphicModel::firstDayOfTheWeek();
}

int CCalendarModel::firstWeekOfTheYear() const
{
    return CGraphicModel::firstWeekOfTheYear();
}

bool CCalendarModel::addCalendarItem(CCalendarItem* pNewItem)
{
    if (!pNewItem)
        return false;
    const int row = int(m_rows.size());
    beginInsertRows(QModelIndex(), row, row);
    {
        const QMutexLocker locker(&m_lock);
        m_rows.append(*pNewItem);
    }
    // Done before endInsertRows, so a slot that hears of the new row already finds it in the
    // lookups and the day index.
    refreshIndex();
    endInsertRows();
    return true;
}

bool CCalendarModel::updateCalendarItem(CCalendarItem* pItem)
{
    return pItem != nullptr;
}

void CCalendarModel::updateCalendarItems(QList<CCalendarItem>* items)
{
    if (!items)
        return;
    // The caller's list may be the staging list, which is emptied below; the copy keeps the loop
    // independent of it.
    const QList<CCalendarItem> updates = *items;
    for (const CCalendarItem& update : updates) {
        const QByteArray uid = update.uid().toByteArray();
        // An entry without uid is not in the lookup, so it is appended as a new row each time.
        if (const qsizetype rowNumber = m_rowOfUid.value(uid, -1); rowNumber >= 0) {
            {
                const QMutexLocker locker(&m_lock);
                m_rows[rowNumber] = update;
            }
            emit dataChanged(index(int(rowNumber), 0), index(int(rowNumber), ColumnCount - 1));
            continue;
        }
        const int rowNumber = int(m_rows.size());
        beginInsertRows(QModelIndex(), rowNumber, rowNumber);
        {
            const QMutexLocker locker(&m_lock);
            m_rows.append(update);
        }
        // Registered at once, so a second update with the same uid in this list replaces the new
        // row instead of adding another.
        addToLookups(rowNumber);
        endInsertRows();
    }
    {
        const QMutexLocker locker(&m_lock);
        m_staging.clear();
    }
    // One rebuild after the loop serves the whole batch; until then the day index still shows the
    // old entries.
    refreshIndex();
    emit layoutChanged();
}

void CCalendarModel::setCalendarItems(QList<CCalendarItem>* items)
{
    beginResetModel();
    {
        const QMutexLocker locker(&m_lock);
        m_rows.clear();
        // A null list empties the model. Unlike fillRows, this takes the entries without the type
        // filter.
        if (items)
            m_rows = *items;
    }
    refreshIndex();
    endResetModel();
}

bool CCalendarModel::isSupported(const CCalendarItem& entry) const
{
    // With no types set, every type is accepted.
    return m_supportedTypes.isEmpty() || m_supportedTypes.contains(entry.type());
}

void CCalendarModel::fillRows(const QList<CCalendarItem>& entries)
{
    QList<CCalendarItem> kept;
    for (const CCalendarItem& entry : entries) {
        if (isSupported(entry))
            kept.append(entry);
    }
    // Views and proxies cannot follow rows that go unannounced, so the whole model is reset.
    beginResetModel();
    {
        const QMutexLocker locker(&m_lock);
        m_rows = kept;
        m_staging.clear();
    }
    refreshIndex();
    endResetModel();
    emit layoutChanged();
}

void CCalendarModel::itemsListUpdated(bool silent)
{
    Q_UNUSED(silent);
    QList<CCalendarItem> staged;
    {
        const QMutexLocker locker(&m_lock);
        // Copied out first because fillRows takes the same lock; calling it from inside this block
        // would deadlock.
        staged = m_staging;
    }
    fillRows(staged);
}

void CCalendarModel::takeReadEntries(const QList<CCalendarItem>& entries)
{
    fillRows(entries);
}

void CCalendarModel::clearItems()
{
    beginResetModel();
    {
        const QMutexLocker locker(&m_lock);
        m_rows.clear();
        m_staging.clear();
    }
    refreshIndex();
    endResetModel();
    emit layoutChanged();
}

std::shared_ptr<const CDayIndex> CCalendarModel::dayIndex() const
{
    // Guards only the copying of the pointer. The caller's share keeps that index alive even after
    // refreshIndex has replaced it.
    const QMutexLocker locker(&m_lock);
    return m_index;
}

void CCalendarModel::addToLookups(qsizetype row)
{
    const CCalendarItem& entry = m_rows[row];
    const QByteArray uid = entry.uid().toByteArray();
    // Entries without uid stay out, or they would all share one key. If rows 0 and 3 have the same
    // uid, row 0 stays the one found.
    if (!uid.isEmpty() && !m_rowOfUid.contains(uid))
        m_rowOfUid.insert(uid, row);
    if (!m_rowOfNumber.contains(entry.itemNumber()))
        m_rowOfNumber.insert(entry.itemNumber(), row);
}

void CCalendarModel::refreshIndex()
{
    m_rowOfUid.clear();
    m_rowOfNumber.clear();
    for (qsizetype row = 0; row < m_rows.size(); ++row)
        addToLookups(row);

    // Built outside the lock, so queries on other threads wait only for the exchange of the
    // pointer, not for the build.
    auto index = std::make_shared<const CDayIndex>(m_rows);
    const QMutexLocker locker(&m_lock);
    m_index = std::move(index);
}
