#pragma once

#include "phone/apiscope.h"
#include "phone/contentoperation.h"

#include <span>
#include <stop_token>

namespace phone {

enum class Target : std::uint32_t {
    Contacts = CA_TARGET_CONTACTS,
    Groups = CA_TARGET_GROUPS,
    Calendar = CA_TARGET_CALENDAR,
    TextMessages = CA_TARGET_SMS_MESSAGES,
    MultimediaMessages = CA_TARGET_MMS_MESSAGES
};

struct ContentFolder
{
    std::uint32_t id = 0;
    std::uint32_t options = 0;
    QString name;
    std::vector<ContentFolder> subFolders;
};

/// The ids of a folder's items. It must not outlive its connection.
class IdList : public Filled<ItemIdList, CAFreeIdListStructure>
{
public:
    std::span<const CA_ITEM_ID> ids() const { return {(*this)->ids, (*this)->count}; }
};

/// What ContentConnection::readAll() shows of each item; valid only during the visit.
template<typename Record>
struct ReadItem
{
    const CA_ITEM_ID& id;
    const Record& record;
    std::size_t index;
    std::size_t count;
};

struct ReadOptions
{
    std::uint32_t folderId = kFolderRoot;
    std::uint32_t listOptions = kListDefault;
    /// Goes on after an item that cannot be read, unless the phone is gone.
    bool skipUnreadable = false;
    std::stop_token stop;
};

/// One kind of content of one phone, with the family initialised for as long as it lives.
/// Every call blocks until the phone has answered.
class KAVREL_EXPORT ContentConnection
{
public:
    static Result<ContentConnection> open(const QString& serial, Target target);

    CAHandle handle() const { return m_handle.get(); }

    /// The XML that describes the target, without the zero characters that some phones put in it.
    Result<QString> capability() const;
    Result<ContentFolder> rootFolder() const;
    Result<IdList> list(std::uint32_t folderId = kFolderRoot,
                        std::uint32_t options = kListDefault) const;
    Result<ContentOperation> begin() const;
    Result<Registration> listen(ICANotify* listener) const;

    /// Lists a folder and calls `visit(ReadItem<Record>)` for each of its items. Answers the first
    /// failure; stops early, without one, when `options.stop` is requested.
    template<typename Record, typename Visit>
    Code readAll(Visit visit, const ReadOptions& options = {}) const
    {
        const auto listed = list(options.folderId, options.listOptions);
        if (!listed)
            return listed.error();
        const auto operation = begin();
        if (!operation)
            return operation.error();

        const auto ids = listed->ids();
        for (std::size_t index = 0; index < ids.size() && !options.stop.stop_requested(); ++index) {
            const auto item = operation->template read<Record>(ids[index]);
            if (item)
                visit(ReadItem<Record>{ids[index], **item, index, ids.size()});
            else if (!options.skipUnreadable || isPhoneGone(item.error()))
                return item.error();
        }
        return SARV_OK;
    }

    /// Calls `visit` for each contact that fits `filter`, until it answers false.
    Code findContacts(const CA_DATA_CONTACT& filter, std::uint32_t options,
                      const std::function<bool(const CA_DATA_CONTACT&)>& visit) const;

private:
    ContentConnection(ApiScope api, CAHandle handle);

    ApiScope m_api;
    UniqueHandle<CAHandle, DACloseCA> m_handle;
};

/// Calls `visit` for each contact of a connection that fits `filter`, until it answers false;
/// each contact is freed after its visit. For a connection that another owner keeps.
KAVREL_EXPORT Code findContacts(CAHandle handle, const CA_DATA_CONTACT& filter,
                                std::uint32_t options,
                                const std::function<bool(const CA_DATA_CONTACT&)>& visit);

} // namespace phone
