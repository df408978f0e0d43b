#pragma once

#include "phone/api/content.h"
#include "phone/api/conversions.h"
#include "phone/scoped.h"

#include <vector>

namespace phone {

template<typename Record>
inline constexpr std::uint32_t kFormatOf =
    std::is_same_v<Record, VersitRecord> ? kFormatVersit : kFormatRecord;

/// An item that the layer filled and that frees itself. It must not outlive its connection.
template<typename Record>
class Item
{
public:
    explicit Item(CAHandle connection)
        : m_connection(connection)
    {}
    Item(Item&& other) noexcept
        : m_connection(other.m_connection)
        , m_record(std::exchange(other.m_record, {}))
    {}
    ~Item() { CAFreeItemData(m_connection, kFormatOf<Record>, &m_record); }

    /// For the call that fills it.
    Record* out() { return &m_record; }
    const Record& operator*() const { return m_record; }
    const Record* operator->() const { return &m_record; }

private:
    CAHandle m_connection;
    Record m_record;
};

/// What became of one change of a commit.
struct CommittedItem
{
    QByteArray uid;
    std::uint32_t folderId = 0;
    std::uint32_t temporaryId = 0;
    Code status = SARV_OK;
};

struct KAVREL_EXPORT CommitResult
{
    Code code = SARV_OK;              ///< Of the commit as a whole.
    std::vector<CommittedItem> items; ///< In the order in which they were queued.

    /// The commit's failure, else the first item's, else 0.
    Code firstFailure() const;
};

/// A batch of reads and changes on a connection, which it must not outlive. Changes that were not
/// committed are dropped at its end.
class KAVREL_EXPORT ContentOperation
{
public:
    static Result<ContentOperation> begin(CAHandle connection);

    CAOperationHandle handle() const { return m_handle.get(); }

    /// `Record` is the record of the connection's target, or VersitRecord for a contact's vCard.
    template<typename Record>
    Result<Item<Record>> read(const CA_ITEM_ID& id, std::uint32_t options = kReadCached) const
    {
        Item<Record> item(m_connection);
        if (const Code code = CAReadItem(handle(), &id, options, kFormatOf<Record>, item.out());
            failed(code))
            return code;
        return item;
    }

    /// Adds an item when `id` has no uid, else replaces it.
    template<typename Record>
    Code write(const CA_ITEM_ID& id, const Record& record,
               std::uint32_t options = kWriteDefault) const
    {
        return CAWriteItem(handle(), &id, options, kFormatOf<Record>, &record);
    }

    Code remove(const CA_ITEM_ID& id) const;

    // The user's own message folders.
    Code createFolder(const QString& name) const;
    Code renameFolder(std::uint32_t folderId, const QString& name) const;
    Code removeFolder(std::uint32_t folderId) const;

    CommitResult commit() const;

    Result<Registration> listen(ICAOperationNotify* listener) const;

private:
    ContentOperation(CAHandle connection, CAOperationHandle handle);

    CAHandle m_connection;
    UniqueHandle<CAOperationHandle, CAEndOperation> m_handle;
};

} // namespace phone
