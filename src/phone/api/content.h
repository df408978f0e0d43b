#pragma once

// Content access (CAAPI): the phone's contacts, groups, calendar and messages.
//
// A connection serves one target. Items are read and changed inside an operation; changes are
// queued until CACommitOperations, and CAEndOperation discards those not committed.

#include "phone/api/calendar.h"
#include "phone/api/contacts.h"
#include "phone/api/messages.h"
#include "phone/api/versit.h"

namespace phone {

using CAHandle = struct OpaqueContentConnection*;
using CAOperationHandle = struct OpaqueContentOperation*;
using CAFindHandle = struct OpaqueContentSearch*;

inline constexpr std::uint32_t kContentApiVersion = 38;

/// The top bit of a target plays no part in choosing it.
inline constexpr std::uint32_t kTargetMask = 0x7FFFFFFF;
inline constexpr std::uint32_t CA_TARGET_CONTACTS = 0x80000001;     ///< CA_DATA_CONTACT
inline constexpr std::uint32_t CA_TARGET_CALENDAR = 2;              ///< CA_CALENDAR_ENTRY
inline constexpr std::uint32_t CA_TARGET_SMS_MESSAGES = 0x80000004; ///< CA_DATA_MSG
inline constexpr std::uint32_t CA_TARGET_MMS_MESSAGES = 0x80000005; ///< CA_MMS_DATA
inline constexpr std::uint32_t CA_TARGET_GROUPS = 0x80000008;       ///< CA_DATA_CONTACT_GROUP

/// The folder in which contacts, groups and calendar entries lie.
inline constexpr std::uint32_t kFolderRoot = 0;
inline constexpr std::uint32_t CA_FOLDER_ACCESS_WRITE_ITEM = 0x200;

// CAGetIDList. All of them list everything, but for one case: kListQuick on a message folder
// lists only the folder's kQuickListLength newest messages (the ones it stored last), in the
// folder's own order. It serves a first, quick look at a folder before the full listing.
inline constexpr std::uint32_t kListDefault = 0;
inline constexpr std::uint32_t kListCached = 1;
inline constexpr std::uint32_t kListQuick = 4;
inline constexpr std::uint32_t kQuickListLength = 200;

// CAReadItem. The last two mark a message as read, at the commit.
inline constexpr std::uint32_t kReadDefault = 0;
inline constexpr std::uint32_t kReadCached = 1;
inline constexpr std::uint32_t kReadMarkRead = 2;
inline constexpr std::uint32_t kReadMarkMmsRead = 8;

// CAWriteItem.
inline constexpr std::uint32_t kWriteDefault = 0;
inline constexpr std::uint32_t kWriteUnicode = 4;

// The form of an item: the target's record; for a contact, also a VersitRecord with its vCard.
inline constexpr std::uint32_t kFormatRecord = 1;
inline constexpr std::uint32_t kFormatVersit = 2;

// CAFindBegin. In a pattern "%" stands for any text, case is ignored and a number matches by
// prefix, or as its national or international form by the last seven digits.
inline constexpr std::uint32_t kSearchPattern = 0;
inline constexpr std::uint32_t kSearchExact = 0x10;

/// The capability that is UTF-8 XML.
inline constexpr std::uint32_t kCapabilityXml = 3;

inline constexpr std::uint32_t CA_REASON_ENUMERATING = 1;
inline constexpr std::uint32_t CA_REASON_ITEM_ADDED = 2;
inline constexpr std::uint32_t CA_REASON_ITEM_DELETED = 3;
inline constexpr std::uint32_t CA_REASON_ITEM_UPDATED = 4;
inline constexpr std::uint32_t CA_REASON_ITEM_MOVED = 5;
inline constexpr std::uint32_t CA_REASON_ITEM_REPLACED = 6;
inline constexpr std::uint32_t CA_REASON_CONNECTION_LOST = 7;
inline constexpr std::uint32_t CA_REASON_MSG_DELIVERY = 8;

static_assert(sizeof(CA_DATA_CONTACT_GROUP) < sizeof(CA_MMS_DATA)
                  && sizeof(CA_MMS_DATA) < sizeof(CA_DATA_CONTACT)
                  && sizeof(CA_DATA_CONTACT) < sizeof(CA_DATA_MSG)
                  && sizeof(CA_DATA_MSG) < sizeof(CA_CALENDAR_ENTRY),
              "CAFreeItemData needs every item record to have a size of its own");

struct FolderInfoRecord
{
    std::uint32_t size = sizeof(FolderInfoRecord);
    std::uint32_t folderId = 0;
    std::uint32_t options = 0;
    char16_t* name = nullptr;
    std::uint32_t subFolderCount = 0;
    FolderInfoRecord* subFolders = nullptr;
    FolderInfoRecord* parent = nullptr; ///< Null for the root.
};

struct CapabilityData
{
    std::uint32_t size = sizeof(CapabilityData);
    std::uint32_t dataLength = 0;
    std::uint8_t* data = nullptr;
};

class KAVREL_EXPORT ICANotify
{
public:
    /// `item` may be null, and is valid only during the call. The answer is 0.
    virtual Code OnCANotify(std::uint32_t reason, std::uint32_t status, const CA_ITEM_ID* item) = 0;

protected:
    ~ICANotify() = default;
};

class KAVREL_EXPORT ICAOperationNotify
{
public:
    /// The progress of a commit. Any answer but 0 cancels it.
    virtual Code OnCAOperationNotify(std::uint32_t operation, std::uint32_t current,
                                     std::uint32_t total, std::uint32_t percent,
                                     std::uint32_t reserved) = 0;

protected:
    ~ICAOperationNotify() = default;
};

using ContentCallback = Code (*)(std::uint32_t reason, std::uint32_t status,
                                 const CA_ITEM_ID* item);
using OperationCallback = Code (*)(std::uint32_t operation, std::uint32_t current,
                                   std::uint32_t total, std::uint32_t percent,
                                   std::uint32_t reserved);

KAVREL_EXPORT Code CAAPI_Initialize(std::uint32_t version, void* reserved = nullptr);
KAVREL_EXPORT Code CAAPI_Terminate(void* reserved = nullptr);
KAVREL_EXPORT Code CAGetAPIVersion();

KAVREL_EXPORT Code DAOpenCA(const char16_t* serial, std::uint32_t* media, std::uint32_t target,
                            CAHandle* handle);
KAVREL_EXPORT Code DACloseCA(CAHandle handle);
KAVREL_EXPORT Code CARegisterNotifyIF(CAHandle handle, std::uint32_t action, ICANotify* listener);
KAVREL_EXPORT Code CAGetContentCapability(CAHandle handle, std::uint32_t options,
                                          std::uint32_t kind, CapabilityData* capability);
KAVREL_EXPORT Code CAFreeContentCapability(CAHandle handle, std::uint32_t kind,
                                           CapabilityData* capability);
/// The target's root, with the tree below it.
KAVREL_EXPORT Code CAGetFolderInfo(CAHandle handle, FolderInfoRecord* root);
KAVREL_EXPORT Code CAFreeFolderInfoStructure(FolderInfoRecord* root);
KAVREL_EXPORT Code CAGetIDList(CAHandle handle, std::uint32_t folderId, std::uint32_t options,
                               ItemIdList* list);
KAVREL_EXPORT Code CAFreeIdListStructure(ItemIdList* list);

KAVREL_EXPORT Code CABeginOperation(CAHandle handle, std::uint32_t options,
                                    CAOperationHandle* operation);
KAVREL_EXPORT Code CAEndOperation(CAOperationHandle operation);
KAVREL_EXPORT Code CARegisterOperationNotifyIF(CAOperationHandle operation, std::uint32_t action,
                                               ICAOperationNotify* listener);
KAVREL_EXPORT Code CAReadItem(CAOperationHandle operation, const CA_ITEM_ID* id,
                              std::uint32_t options, std::uint32_t format, void* record);
/// Tells the records apart by their size field, so `handle` may be any, or null.
KAVREL_EXPORT Code CAFreeItemData(CAHandle handle, std::uint32_t format, void* record);
/// Adds an item when `id` has no uid, else replaces it.
KAVREL_EXPORT Code CAWriteItem(CAOperationHandle operation, const CA_ITEM_ID* id,
                               std::uint32_t options, std::uint32_t format, const void* record);
KAVREL_EXPORT Code CADeleteItem(CAOperationHandle operation, const CA_ITEM_ID* id,
                                std::uint32_t options);
/// `parent` holds kFolderUserRoot; `path` is kUserRootName, a backslash and the new folder's name.
KAVREL_EXPORT Code CACreateFolder(CAOperationHandle operation, const CA_ITEM_ID* parent,
                                  const char16_t* path);
KAVREL_EXPORT Code CADeleteFolder(CAOperationHandle operation, const CA_ITEM_ID* folder);
KAVREL_EXPORT Code CARenameFolder(CAOperationHandle operation, const CA_ITEM_ID* folder,
                                  const char16_t* name);
/// `results`, which may be null, receives one id with uid and status for each queued change, in
/// order; it is freed with CAFreeIdListStructure.
KAVREL_EXPORT Code CACommitOperations(CAOperationHandle operation, ItemIdList* results);

KAVREL_EXPORT Code CAFindBegin(CAHandle handle, std::uint32_t options,
                               const CA_DATA_CONTACT* filter, CAFindHandle* find);
/// ESARV_ALL_LISTED after the last hit. Each hit is freed with CAFreeItemData.
KAVREL_EXPORT Code CAFindNext(CAFindHandle find, std::uint32_t format, void* record);
KAVREL_EXPORT Code CAFindEnd(CAFindHandle find);

// Bound, but used by no program of the suite, so their records stay opaque.
KAVREL_EXPORT Code CAGetFolderInfo2(CAHandle handle, std::uint32_t options, void* root);
KAVREL_EXPORT Code CAGetIDList2(CAHandle handle, const void* folder, std::uint32_t options,
                                ItemIdList* list);
KAVREL_EXPORT Code CAGetFolderPath(CAHandle handle, std::uint32_t folderId, char16_t** path);
KAVREL_EXPORT Code CAWriteField(CAOperationHandle operation, const CA_ITEM_ID* id,
                                std::uint32_t options, const CA_FIELD_RECORD* field);
KAVREL_EXPORT Code CADeleteField(CAOperationHandle operation, const CA_ITEM_ID* id,
                                 std::uint32_t options, const CA_FIELD_RECORD* field);
KAVREL_EXPORT Code CARegisterNotifyCallback(CAHandle handle, std::uint32_t action,
                                            ContentCallback callback);
KAVREL_EXPORT Code CARegisterOperationCallback(CAOperationHandle operation, std::uint32_t action,
                                               OperationCallback callback);
KAVREL_EXPORT Code CAChangeLogReadBegin(CAHandle handle, std::uint32_t options, const void* anchor,
                                        void** log);
KAVREL_EXPORT Code CAChangeLogReadNext(void* log, void* item);
KAVREL_EXPORT Code CAChangeLogReadEnd(void* log, void* anchor);
KAVREL_EXPORT Code CAFreeChangeLogItem(void* log, void* item);

} // namespace phone
