#pragma once

// The browser's component system as its extensions see it: reference-counted interfaces with
// 128-bit ids, services found by contract id, the browser's string containers, and the module
// descriptor that an extension library exports as `NSModule`. The browser stand-in implements
// these; the bookmark extension calls them. Methods answer 0 for success, as the browser's do.

#include <cstdint>

namespace browserhost {

using nsresult = std::uint32_t;
inline constexpr nsresult NS_OK = 0;
inline constexpr nsresult NS_ERROR_FAILURE = 0x80004005;
inline constexpr nsresult NS_ERROR_NO_INTERFACE = 0x80004002;
inline constexpr nsresult NS_ERROR_NO_AGGREGATION = 0x80040110;
inline constexpr nsresult NS_ERROR_OUT_OF_MEMORY = 0x8007000E;
inline constexpr nsresult NS_ERROR_INVALID_ARG = 0x80070057;

inline bool failedResult(nsresult result)
{
    return (result & 0x80000000u) != 0;
}

struct nsID
{
    std::uint32_t m0;
    std::uint16_t m1;
    std::uint16_t m2;
    std::uint8_t m3[8];

    friend bool operator==(const nsID& a, const nsID& b)
    {
        if (a.m0 != b.m0 || a.m1 != b.m1 || a.m2 != b.m2)
            return false;
        for (int i = 0; i < 8; ++i) {
            if (a.m3[i] != b.m3[i])
                return false;
        }
        return true;
    }
};

class nsISupports
{
public:
    virtual nsresult QueryInterface(const nsID& iid, void** result) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    ~nsISupports() = default;
};

inline constexpr nsID kSupportsId = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The browser's strings. A container is initialised, used through the functions below and
// finished; its content belongs to the browser.

struct nsStringContainer
{
    void* data = nullptr;
    std::uint32_t length = 0;
    std::uint32_t flags = 0;
};
struct nsCStringContainer
{
    void* data = nullptr;
    std::uint32_t length = 0;
    std::uint32_t flags = 0;
};
using nsAString = nsStringContainer;
using nsACString = nsCStringContainer;

class nsIObserver : public nsISupports
{
public:
    virtual nsresult Observe(nsISupports* subject, const char* topic, const char16_t* data) = 0;
};

class IObserverService : public nsISupports
{
public:
    virtual nsresult AddObserver(nsIObserver* observer, const char* topic, bool weak) = 0;
    virtual nsresult RemoveObserver(nsIObserver* observer, const char* topic) = 0;
};
inline constexpr nsID kObserverServiceId = {
    0xD07F5192, 0xE3D1, 0x11D2, {0x8A, 0xCD, 0x00, 0x10, 0x5A, 0x1B, 0x88, 0x60}};

class IServiceManager : public nsISupports
{
public:
    virtual nsresult GetServiceByContractID(const char* contract, const nsID& iid,
                                            void** result) = 0;
};

/// An address object.
class IAddress : public nsISupports
{
public:
    virtual nsresult GetSpec(nsACString& spec) = 0;
};

class IAddressService : public nsISupports
{
public:
    virtual nsresult NewURI(const nsACString& spec, const char* charset, IAddress* base,
                            IAddress** result) = 0;
};
inline constexpr nsID kAddressServiceId = {
    0xBDDEDA3F, 0x9020, 0x4D12, {0x8C, 0x70, 0x98, 0x4E, 0xE9, 0xF7, 0x93, 0x5E}};

/// Item types of the bookmark store.
inline constexpr std::uint16_t kBookmarkItem = 1;
inline constexpr std::uint16_t kFolderItem = 2;
inline constexpr std::uint16_t kSeparatorItem = 3;

class IBookmarksService : public nsISupports
{
public:
    virtual nsresult GetBookmarksMenuFolder(std::int64_t* id) = 0;
    virtual nsresult GetToolbarFolder(std::int64_t* id) = 0;
    virtual nsresult GetItemGUID(std::int64_t id, nsAString& guid) = 0;
    /// -1 for a text id that the store does not know.
    virtual nsresult GetItemIdForGUID(const nsAString& guid, std::int64_t* id) = 0;
    virtual nsresult GetFolderIdForItem(std::int64_t id, std::int64_t* folder) = 0;
    /// -1 past the last child.
    virtual nsresult GetIdForItemAt(std::int64_t folder, std::int32_t index, std::int64_t* id) = 0;
    virtual nsresult GetItemType(std::int64_t id, std::uint16_t* type) = 0;
    virtual nsresult GetItemTitle(std::int64_t id, nsACString& title) = 0;
    virtual nsresult SetItemTitle(std::int64_t id, const nsACString& title) = 0;
    virtual nsresult GetBookmarkURI(std::int64_t id, IAddress** address) = 0;
    virtual nsresult ChangeBookmarkURI(std::int64_t id, IAddress* address) = 0;
    virtual nsresult CreateFolder(std::int64_t parent, const nsACString& name, std::int32_t index,
                                  std::int64_t* id) = 0;
    virtual nsresult InsertBookmark(std::int64_t parent, IAddress* address, std::int32_t index,
                                    const nsACString& title, std::int64_t* id) = 0;
    virtual nsresult MoveItem(std::int64_t id, std::int64_t parent, std::int32_t index) = 0;
    virtual nsresult RemoveItem(std::int64_t id) = 0;
};
inline constexpr nsID kBookmarksServiceId = {
    0x573F99BD, 0x988C, 0x4253, {0x83, 0x6F, 0x4C, 0xE0, 0x09, 0xD3, 0x3A, 0xC6}};

/// Node types of a query result.
inline constexpr std::uint32_t kResultBookmark = 0;
inline constexpr std::uint32_t kResultFolder = 6;
inline constexpr std::uint32_t kResultSeparator = 7;

class IResultNode : public nsISupports
{
public:
    virtual nsresult GetType(std::uint32_t* type) = 0;
    virtual nsresult GetItemId(std::int64_t* id) = 0;
    virtual nsresult GetTitle(nsACString& title) = 0;
    virtual nsresult GetUri(nsACString& address) = 0;
};

class IContainerNode : public IResultNode
{
public:
    virtual nsresult SetContainerOpen(bool open) = 0;
    virtual nsresult GetHasChildren(bool* has) = 0;
    virtual nsresult GetChildCount(std::uint32_t* count) = 0;
    virtual nsresult GetChild(std::uint32_t index, IResultNode** child) = 0;
};
inline constexpr nsID kContainerNodeId = {
    0x3E9CC95F, 0x0D93, 0x45F1, {0x89, 0x4F, 0x90, 0x8E, 0xEB, 0x9C, 0xFB, 0xBA}};

class IQuery : public nsISupports
{
public:
    virtual nsresult SetFolders(const std::int64_t* folders, std::uint32_t count) = 0;
};

class IQueryOptions : public nsISupports
{
};

class IQueryResult : public nsISupports
{
public:
    virtual nsresult GetRoot(IContainerNode** root) = 0;
};

class IHistoryService : public nsISupports
{
public:
    virtual nsresult GetNewQuery(IQuery** query) = 0;
    virtual nsresult GetNewQueryOptions(IQueryOptions** options) = 0;
    virtual nsresult ExecuteQuery(IQuery* query, IQueryOptions* options, IQueryResult** result) = 0;
};
inline constexpr nsID kHistoryServiceId = {
    0x437F539B, 0xD541, 0x4A0F, {0xA2, 0x00, 0x6F, 0x9A, 0x6D, 0x45, 0xCC, 0xE2}};

class ILiveBookmarkService : public nsISupports
{
public:
    virtual nsresult IsLivemark(std::int64_t id, bool* live) = 0;
    virtual nsresult GetFeedURI(std::int64_t id, IAddress** feed) = 0;
    virtual nsresult CreateLivemark(std::int64_t parent, const nsAString& name, IAddress* site,
                                    IAddress* feed, std::int32_t index, std::int64_t* id) = 0;
    virtual nsresult SetSiteURI(std::int64_t id, IAddress* site) = 0;
    virtual nsresult SetFeedURI(std::int64_t id, IAddress* feed) = 0;
};
inline constexpr nsID kLiveBookmarkServiceId = {
    0x62A5FE00, 0xD85C, 0x4A63, {0xAE, 0xF7, 0x17, 0x6D, 0x8F, 0x1B, 0x18, 0x9D}};

/// The contract ids by which the browser offers its services.
inline constexpr const char* kObserverServiceContract = "@kavrel.example/browser/observers;1";
inline constexpr const char* kHistoryServiceContract = "@kavrel.example/browser/history;1";
inline constexpr const char* kBookmarksServiceContract = "@kavrel.example/browser/bookmarks;1";
inline constexpr const char* kAddressServiceContract = "@kavrel.example/browser/addresses;1";
inline constexpr const char* kLiveBookmarkServiceContract = "@kavrel.example/browser/livemarks;1";

/// The category whose components the browser makes once the profile is loaded.
inline constexpr const char* kProfileAfterChange = "profile-after-change";

// The module descriptor of an extension library. Each table ends with an all-zero entry.

using ComponentConstructor = nsresult (*)(nsISupports* outer, const nsID& iid, void** result);

struct ClassEntry
{
    const nsID* cid;
    bool service;
    void* getFactory;
    ComponentConstructor constructor;
};

struct ContractEntry
{
    const char* contract;
    const nsID* cid;
};

struct CategoryEntry
{
    const char* category;
    const char* entry;
    const char* value;
};

struct ModuleDescriptor
{
    std::int32_t version;
    const ClassEntry* classes;
    const ContractEntry* contracts;
    const CategoryEntry* categories;
    void* getFactory;
    void* load;
    void* unload;
};

} // namespace browserhost

// The string functions and the service manager, exported by the browser for its extensions.
extern "C" {
browserhost::nsresult NS_GetServiceManager(browserhost::IServiceManager** manager);
browserhost::nsresult NS_StringContainerInit(browserhost::nsStringContainer& container);
browserhost::nsresult NS_StringContainerInit2(browserhost::nsStringContainer& container,
                                              const char16_t* data, std::uint32_t length,
                                              std::uint32_t flags);
void NS_StringContainerFinish(browserhost::nsStringContainer& container);
browserhost::nsresult NS_CStringContainerInit(browserhost::nsCStringContainer& container);
void NS_CStringContainerFinish(browserhost::nsCStringContainer& container);
browserhost::nsresult NS_StringCopy(browserhost::nsAString& destination,
                                    const browserhost::nsAString& source);
browserhost::nsresult NS_CStringCopy(browserhost::nsACString& destination,
                                     const browserhost::nsACString& source);
browserhost::nsresult NS_CStringSetData(browserhost::nsACString& container, const char* data,
                                        std::uint32_t length);
std::uint32_t NS_StringGetData(const browserhost::nsAString& container, const char16_t** data,
                               bool* terminated);
std::uint32_t NS_CStringGetData(const browserhost::nsACString& container, const char** data,
                                bool* terminated);
}
