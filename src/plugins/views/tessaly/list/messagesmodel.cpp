#include "tessaly/list/messagesmodel.h"

#include "corbane/filter/filtermodel.h"
#include "corbane/filter/listroles.h"
#include "styleapi/corvix.h"
#include "tessaly/model/folders/messagefolder.h"
#include "tessaly/model/messages/amessage.h"
#include "tessaly/model/utils/messageutils.h"

#include <QApplication>
#include <QIcon>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace {

struct ColumnHeader
{
    const char* text;
    CFilterModel::GroupingType type;
};

constexpr ColumnHeader kHeaders[CMessagesModel::ColumnCount] = {
    {"From", CFilterModel::GroupingText},     {"To", CFilterModel::GroupingText},
    {"Cc", CFilterModel::GroupingText},       {"Message", CFilterModel::GroupingText},
    {"Date", CFilterModel::GroupingDateTime}, {"Type", CFilterModel::GroupingEnum},
    {"Size", CFilterModel::GroupingSize},
};

/// Removing the first of at least this many messages starts a bulk removal.
constexpr int kBulkRemovalRows = 256;
/// From a folder that large, removals after this many in one turn of the event loop are a bulk
/// removal too, wherever they begin: a reload keeps the messages announced during it, which may
/// stand before all the others.
constexpr int kSingleRemovalsInATurn = 16;

/// The lists that sort, group and filter the rows ask for every row in turn, and each message lies
/// in memory that a reading thread wrote and this one has not touched: the message this many rows
/// ahead is fetched into the caches while the row asked for is answered.
constexpr int kRowsReadAhead = 16;
constexpr std::size_t kCacheLineBytes = 64;

constexpr int kMessageWidth = 250;
constexpr int kTypeWidth = 50;
constexpr int kOtherWidth = 100;

struct MessageType
{
    const char* name;
    const char* icon;
};

/// By `AMessage::GetType`.
constexpr MessageType kTypes[] = {
    {"Multimedia Message", "MessageIcon_MMS.png"},
    {"SMS Business Card", "MessageIcon_SBC.png"},
    {"Text Message", "MessageIcon_SMS.png"},
};

const MessageType* typeOf(const AMessage& message)
{
    const int type = message.GetType();
    return type >= 0 && type < int(std::size(kTypes)) ? &kTypes[type] : nullptr;
}

QString typeName(const MessageType& type)
{
    return QCoreApplication::translate(
        "Message type", type.name, qPrintable(QStringLiteral("Message type: %1").arg(type.name)));
}

QPixmap typeIcon(const MessageType& type)
{
    return QPixmap(QStringLiteral(":/{DCFE9F94-57A7-47a3-BF32-055264C02DBE}/Resource/%1")
                       .arg(QLatin1String(type.icon)));
}

QVariant iconOf(const QPixmap& picture)
{
    return picture.isNull() ? QVariant() : QVariant(QIcon(picture));
}

/// The theme's emphasised font, else the default font in bold.
QFont emphasisedFont()
{
    return corvix::themeFontOr(*QApplication::style(), corvix::SH_BoldFont);
}

} // namespace

CMessagesModel::CMessagesModel(QObject* parent)
    : QAbstractItemModel(parent)
    , m_showPacer(kShowIntervalMs)
    , m_changePacer(kShowIntervalMs)
{
    connect(&m_showPacer, &CPacedTimer::timeout, this, &CMessagesModel::ShowAddedMessages);
    connect(&m_changePacer, &CPacedTimer::timeout, this, &CMessagesModel::ShowChangedMessages);
}

void CMessagesModel::SetFolder(CMessageFolder* folder)
{
    endBulkRemoval();
    beginResetModel();
    mp_folder = folder;
    m_addedAt = 0;
    m_addedRows = 0;
    m_showPacer.Cancel();
    forgetChanges();
    endResetModel();
}

QList<QVariant> CMessagesModel::GetDefaultColumns() const
{
    if (!mp_folder)
        return {};
    switch (mp_folder->GetMessageFolderType()) {
    case CMessageFolder::KindInbox:
        return {ColumnType, ColumnFrom, ColumnMessage, ColumnDate};
    case CMessageFolder::KindOutbox:
    case CMessageFolder::KindDrafts:
    case CMessageFolder::KindSent:
        return {ColumnType, ColumnTo, ColumnMessage, ColumnDate};
    default:
        return {ColumnType, ColumnFrom, ColumnTo, ColumnMessage, ColumnDate};
    }
}

QList<QVariant> CMessagesModel::GetDefaultColumnWidths() const
{
    QList<QVariant> widths;
    for (int column = 0; column < ColumnCount; ++column)
        widths.append(column == ColumnMessage ? kMessageWidth
                      : column == ColumnType  ? kTypeWidth
                                              : kOtherWidth);
    return widths;
}

QModelIndex CMessagesModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || column < 0 || column >= ColumnCount || row < 0)
        return {};
    AMessage* message = row < rowCount() ? mp_folder->GetMessage(folderIndexOf(row)) : nullptr;
    return createIndex(row, column, message);
}

QModelIndex CMessagesModel::parent(const QModelIndex&) const
{
    return {};
}

int CMessagesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !mp_folder ? 0 : mp_folder->GetMessageCount() - m_addedRows;
}

int CMessagesModel::rowOf(int folderIndex) const
{
    if (folderIndex < m_addedAt)
        return folderIndex;
    return folderIndex < m_addedAt + m_addedRows ? -1 : folderIndex - m_addedRows;
}

int CMessagesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CMessagesModel::data(const QModelIndex& index, int role) const
{
    const auto* message =
        index.isValid() ? static_cast<const AMessage*>(index.internalPointer()) : nullptr;
    if (!message)
        return {};
    readAhead(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return displayData(*message, index.column());
    case Qt::ToolTipRole:
        return toolTipData(*message, index.column());
    case SortValueRole:
        return sortData(*message, index.column());
    case Qt::DecorationRole:
        return decorationData(*message, index.column());
    case Qt::FontRole:
        return fontData(*message, index.column());
    default:
        return {};
    }
}

void CMessagesModel::readAhead(int row) const
{
    const int ahead = row + kRowsReadAhead;
    const AMessage* message =
        ahead < rowCount() ? mp_folder->GetMessage(folderIndexOf(ahead)) : nullptr;
    if (!message)
        return;
    const auto* bytes = reinterpret_cast<const char*>(message);
    for (std::size_t offset = 0; offset < sizeof(AMessage); offset += kCacheLineBytes)
        __builtin_prefetch(bytes + offset);
}

QVariant CMessagesModel::displayData(const AMessage& message, int column) const
{
    switch (column) {
    case ColumnFrom:
        return message.GetSenderName();
    case ColumnTo:
        return message.GetRecipientsString(AMessage::ListTo);
    case ColumnCc:
        return message.GetRecipientsString(AMessage::ListCc);
    case ColumnMessage:
        return message.GetPreviewText();
    case ColumnDate:
        return message.GetDateReceived();
    // The size is worked out from the content, which is not changed here.
    case ColumnSize:
        return double(const_cast<AMessage&>(message).GetSize());
    default:
        return {};
    }
}

QVariant CMessagesModel::toolTipData(const AMessage& message, int column) const
{
    switch (column) {
    case ColumnTo:
        return message.GetRecipientsMultiLine(AMessage::ListTo);
    case ColumnMessage:
        return message.GetWrappedText();
    case ColumnType: {
        const MessageType* type = typeOf(message);
        return type ? QVariant(typeName(*type)) : QVariant();
    }
    default:
        return displayData(message, column);
    }
}

QVariant CMessagesModel::sortData(const AMessage& message, int column) const
{
    if (column == ColumnType)
        return toolTipData(message, column);
    return displayData(message, column);
}

QVariant CMessagesModel::decorationData(const AMessage& message, int column) const
{
    switch (column) {
    case ColumnFrom:
        return iconOf(message.GetSenderThumbnail());
    case ColumnTo:
        return iconOf(message.GetRecipientThumbnail(AMessage::ListTo));
    case ColumnCc:
        return iconOf(message.GetRecipientThumbnail(AMessage::ListCc));
    case ColumnType: {
        const MessageType* type = typeOf(message);
        return type ? QVariant(typeIcon(*type)) : QVariant();
    }
    default:
        return {};
    }
}

QVariant CMessagesModel::fontData(const AMessage& message, int column) const
{
    if (!message.IsUnread() || column == ColumnType || column == ColumnSize)
        return {};
    return emphasisedFont();
}

Qt::ItemFlags CMessagesModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags flags = QAbstractItemModel::flags(index);
    return index.isValid() ? flags | Qt::ItemNeverHasChildren : flags;
}

QVariant CMessagesModel::headerData(int section, Qt::Orientation, int role) const
{
    if (section < 0 || section >= ColumnCount)
        return {};
    const ColumnHeader& header = kHeaders[section];
    if (role == Qt::DisplayRole)
        return QCoreApplication::translate(
            "Column header text", header.text,
            qPrintable(QStringLiteral("Column header text: %1").arg(header.text)));
    if (role == ColumnTypeRole)
        return int(header.type);
    return {};
}

QStringList CMessagesModel::mimeTypes() const
{
    return {kMessageItemFormat, QStringLiteral("text/uri-list")};
}

QMimeData* CMessagesModel::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    QApplication::setOverrideCursor(Qt::BusyCursor);

    QList<AMessage*> messages;
    QList<QUrl> urls;
    for (const QModelIndex& index : indexes) {
        auto* message = static_cast<AMessage*>(index.internalPointer());
        if (!message)
            continue;
        messages.append(message);
        QString path;
        if (CMessageUtils::CreateTempMessageFileToPC(message, path))
            urls.append(QUrl::fromLocalFile(path));
    }
    if (!messages.isEmpty())
        emit SetInternalClipboardData(messages);

    QMimeData* data = urls.isEmpty() ? nullptr : QAbstractItemModel::mimeData(indexes);
    if (data) {
        data->setUrls(urls);
        data->setData(kMessageItemFormat, QByteArray());
    }
    QApplication::restoreOverrideCursor();
    return data;
}

void CMessagesModel::MessageChanged(AMessage* ap_msg)
{
    if (!mp_folder || !ap_msg || CMessageUtils::GetMessageFolder(ap_msg) != mp_folder)
        return;
    // A message that is not shown yet is read once its row is inserted.
    const int row = rowOf(mp_folder->IndexOfMessage(ap_msg));
    if (row < 0 || row >= rowCount())
        return;
    const bool none = m_firstChangedRow > m_lastChangedRow;
    m_firstChangedRow = none ? row : std::min(m_firstChangedRow, row);
    m_lastChangedRow = none ? row : std::max(m_lastChangedRow, row);
    m_changePacer.Request();
}

void CMessagesModel::ShowChangedMessages()
{
    if (m_firstChangedRow > m_lastChangedRow) {
        m_changePacer.Cancel();
        return;
    }
    const int first = m_firstChangedRow;
    const int last = m_lastChangedRow;
    forgetChanges();
    m_changePacer.Ran();
    emit dataChanged(index(first, 0), index(last, ColumnCount - 1));
}

void CMessagesModel::forgetChanges()
{
    m_firstChangedRow = 0;
    m_lastChangedRow = -1;
    m_changePacer.Cancel();
}

void CMessagesModel::BeginMessageInserting(CMessageFolder* ap_folder, int a_iIndex)
{
    endBulkRemoval();
    if (!ap_folder || ap_folder != mp_folder)
        return;
    m_adding = mp_folder->IsAddingMessage();
    if (m_adding) {
        // Shown with those added before it when it follows them.
        if (m_addedRows > 0 && a_iIndex != m_addedAt + m_addedRows)
            ShowAddedMessages();
        if (m_addedRows == 0)
            m_addedAt = a_iIndex;
        return;
    }
    ShowChangedMessages();
    ShowAddedMessages();
    beginInsertRows({}, a_iIndex, a_iIndex);
}

void CMessagesModel::EndMessageInserting(CMessageFolder* ap_folder)
{
    if (!ap_folder || ap_folder != mp_folder)
        return;
    if (!std::exchange(m_adding, false)) {
        endInsertRows();
        return;
    }
    ++m_addedRows;
    m_showPacer.Request();
}

void CMessagesModel::ShowAddedMessages()
{
    if (m_addedRows == 0 || !mp_folder) {
        m_showPacer.Cancel();
        return;
    }
    const int first = m_addedAt;
    const int last = m_addedAt + m_addedRows - 1;
    // The changed rows after them move down with the rest.
    if (m_firstChangedRow >= first)
        m_firstChangedRow += m_addedRows;
    if (m_lastChangedRow >= first)
        m_lastChangedRow += m_addedRows;
    beginInsertRows({}, first, last);
    m_addedRows = 0;
    endInsertRows();
    m_showPacer.Ran();
}

void CMessagesModel::BeginMessageRemoving(CMessageFolder* ap_folder, int a_iIndex)
{
    if (!ap_folder || ap_folder != mp_folder || m_bulkRemoval)
        return;
    if (startsBulkRemoval(a_iIndex)) {
        m_bulkRemoval = true;
        beginResetModel();
        m_addedRows = 0;
        m_showPacer.Cancel();
        forgetChanges();
        // The run of removals happens within the slot that is running now.
        QTimer::singleShot(0, this, &CMessagesModel::endBulkRemoval);
        return;
    }
    // The rows must be those of the folder before it changes again.
    ShowChangedMessages();
    ShowAddedMessages();
    beginRemoveRows({}, a_iIndex, a_iIndex);
}

void CMessagesModel::EndMessageRemoving(CMessageFolder* ap_folder)
{
    if (ap_folder && ap_folder == mp_folder && !m_bulkRemoval)
        endRemoveRows();
}

void CMessagesModel::BeginMessageReordering(CMessageFolder* ap_folder)
{
    // A reset under way shows the new order anyway.
    if (!ap_folder || ap_folder != mp_folder || m_bulkRemoval)
        return;
    ShowChangedMessages();
    ShowAddedMessages();
    emit layoutAboutToBeChanged({}, VerticalSortHint);
    m_reorderedIndexes = persistentIndexList();
}

void CMessagesModel::EndMessageReordering(CMessageFolder* ap_folder)
{
    if (!ap_folder || ap_folder != mp_folder || m_bulkRemoval)
        return;
    QModelIndexList moved;
    moved.reserve(m_reorderedIndexes.size());
    for (const QModelIndex& index : std::as_const(m_reorderedIndexes)) {
        auto* message = static_cast<AMessage*>(index.internalPointer());
        const int row = mp_folder->IndexOfMessage(message);
        moved.append(row < 0 ? QModelIndex() : createIndex(row, index.column(), message));
    }
    changePersistentIndexList(std::exchange(m_reorderedIndexes, {}), moved);
    emit layoutChanged({}, VerticalSortHint);
}

bool CMessagesModel::startsBulkRemoval(int index)
{
    if (mp_folder->GetMessageCount() < kBulkRemovalRows)
        return false;
    if (index == 0)
        return true;
    if (m_removalsInTurn++ == 0)
        QTimer::singleShot(0, this, [this] { m_removalsInTurn = 0; });
    return m_removalsInTurn > kSingleRemovalsInATurn;
}

void CMessagesModel::endBulkRemoval()
{
    if (!m_bulkRemoval)
        return;
    m_bulkRemoval = false;
    endResetModel();
}
