#include "services.h"

#include <QUrl>

#include <cstring>

using namespace browserhost;

namespace vbrowser {

namespace {

class CAddress : public CHostObject<IAddress>
{
public:
    explicit CAddress(QString spec)
        : m_spec(std::move(spec))
    {}
    nsresult GetSpec(nsACString& spec) override
    {
        setText(spec, m_spec);
        return NS_OK;
    }

private:
    QString m_spec;
};

class CAddressService : public CHostObject<IAddressService>
{
public:
    nsresult NewURI(const nsACString& spec, const char*, IAddress*, IAddress** result) override
    {
        const QString text = textOf(spec);
        if (text.isEmpty() || !QUrl(text).isValid())
            return NS_ERROR_FAILURE;
        return handOut<IAddress>(new CAddress(text), result);
    }

protected:
    bool answers(const nsID& iid) const override { return iid == kAddressServiceId; }
};

QString specOf(IAddress* address)
{
    if (!address)
        return {};
    nsCStringContainer spec;
    NS_CStringContainerInit(spec);
    address->GetSpec(spec);
    const QString text = textOf(spec);
    NS_CStringContainerFinish(spec);
    return text;
}

class CBookmarksService : public CHostObject<IBookmarksService>
{
public:
    explicit CBookmarksService(CBrowserServices& services)
        : m_services(services)
    {}

    nsresult GetBookmarksMenuFolder(std::int64_t* id) override
    {
        *id = CPlacesStore::kMenu;
        return NS_OK;
    }
    nsresult GetToolbarFolder(std::int64_t* id) override
    {
        *id = CPlacesStore::kToolbar;
        return NS_OK;
    }
    nsresult GetItemGUID(std::int64_t id, nsAString& guid) override
    {
        const PlacesItem* item = store().item(id);
        if (!item)
            return NS_ERROR_INVALID_ARG;
        setText(guid, item->guid);
        return NS_OK;
    }
    nsresult GetItemIdForGUID(const nsAString& guid, std::int64_t* id) override
    {
        *id = store().idOfGuid(textOf(guid));
        return NS_OK;
    }
    nsresult GetFolderIdForItem(std::int64_t id, std::int64_t* folder) override
    {
        const PlacesItem* item = store().item(id);
        if (!item)
            return NS_ERROR_INVALID_ARG;
        *folder = item->parent;
        return NS_OK;
    }
    nsresult GetIdForItemAt(std::int64_t folder, std::int32_t index, std::int64_t* id) override
    {
        const PlacesItem* item = store().item(folder);
        if (!item || item->type != ItemType::Folder)
            return NS_ERROR_INVALID_ARG;
        *id = index >= 0 && std::size_t(index) < item->children.size()
                  ? item->children[std::size_t(index)]
                  : -1;
        return NS_OK;
    }
    nsresult GetItemType(std::int64_t id, std::uint16_t* type) override
    {
        const PlacesItem* item = store().item(id);
        if (!item)
            return NS_ERROR_INVALID_ARG;
        *type = std::uint16_t(item->type);
        return NS_OK;
    }
    nsresult GetItemTitle(std::int64_t id, nsACString& title) override
    {
        const PlacesItem* item = store().item(id);
        if (!item)
            return NS_ERROR_INVALID_ARG;
        setText(title, item->title);
        return NS_OK;
    }
    nsresult SetItemTitle(std::int64_t id, const nsACString& title) override
    {
        return store().setTitle(id, textOf(title)) ? saved() : NS_ERROR_INVALID_ARG;
    }
    nsresult GetBookmarkURI(std::int64_t id, IAddress** address) override
    {
        const PlacesItem* item = store().item(id);
        if (!item || item->type != ItemType::Bookmark)
            return NS_ERROR_INVALID_ARG;
        return handOut<IAddress>(new CAddress(item->url), address);
    }
    nsresult ChangeBookmarkURI(std::int64_t id, IAddress* address) override
    {
        return address && store().setUrl(id, specOf(address)) ? saved() : NS_ERROR_INVALID_ARG;
    }
    nsresult CreateFolder(std::int64_t parent, const nsACString& name, std::int32_t index,
                          std::int64_t* id) override
    {
        PlacesItem item;
        item.type = ItemType::Folder;
        item.parent = parent;
        item.title = textOf(name);
        *id = store().insert(item, index);
        return *id != 0 ? saved() : NS_ERROR_INVALID_ARG;
    }
    nsresult InsertBookmark(std::int64_t parent, IAddress* address, std::int32_t index,
                            const nsACString& title, std::int64_t* id) override
    {
        if (!address)
            return NS_ERROR_INVALID_ARG;
        PlacesItem item;
        item.parent = parent;
        item.title = textOf(title);
        item.url = specOf(address);
        *id = store().insert(item, index);
        return *id != 0 ? saved() : NS_ERROR_INVALID_ARG;
    }
    nsresult MoveItem(std::int64_t id, std::int64_t parent, std::int32_t index) override
    {
        return store().move(id, parent, index) ? saved() : NS_ERROR_INVALID_ARG;
    }
    nsresult RemoveItem(std::int64_t id) override
    {
        return store().remove(id) ? saved() : NS_ERROR_INVALID_ARG;
    }

protected:
    bool answers(const nsID& iid) const override { return iid == kBookmarksServiceId; }

private:
    CPlacesStore& store() { return m_services.store(); }
    nsresult saved() { return m_services.changed() ? NS_OK : NS_ERROR_FAILURE; }

    CBrowserServices& m_services;
};

class CLiveBookmarkService : public CHostObject<ILiveBookmarkService>
{
public:
    explicit CLiveBookmarkService(CBrowserServices& services)
        : m_services(services)
    {}

    nsresult IsLivemark(std::int64_t id, bool* live) override
    {
        const PlacesItem* item = m_services.store().item(id);
        if (!item)
            return NS_ERROR_INVALID_ARG;
        *live = item->isLive();
        return NS_OK;
    }
    nsresult GetFeedURI(std::int64_t id, IAddress** feed) override
    {
        const PlacesItem* item = m_services.store().item(id);
        if (!item || !item->isLive())
            return NS_ERROR_INVALID_ARG;
        return handOut<IAddress>(new CAddress(item->feedUrl), feed);
    }
    nsresult CreateLivemark(std::int64_t parent, const nsAString& name, IAddress* site,
                            IAddress* feed, std::int32_t index, std::int64_t* id) override
    {
        PlacesItem item;
        item.type = ItemType::Folder;
        item.parent = parent;
        item.title = textOf(name);
        item.siteUrl = specOf(site);
        item.feedUrl = specOf(feed);
        if (item.feedUrl.isEmpty())
            return NS_ERROR_INVALID_ARG;
        *id = m_services.store().insert(item, index);
        return *id != 0 ? saved() : NS_ERROR_INVALID_ARG;
    }
    nsresult SetSiteURI(std::int64_t id, IAddress* site) override
    {
        const QString spec = specOf(site);
        return m_services.store().setLive(id, &spec, nullptr) ? saved() : NS_ERROR_INVALID_ARG;
    }
    nsresult SetFeedURI(std::int64_t id, IAddress* feed) override
    {
        const QString spec = specOf(feed);
        return m_services.store().setLive(id, nullptr, &spec) ? saved() : NS_ERROR_INVALID_ARG;
    }

protected:
    bool answers(const nsID& iid) const override { return iid == kLiveBookmarkServiceId; }

private:
    nsresult saved() { return m_services.changed() ? NS_OK : NS_ERROR_FAILURE; }

    CBrowserServices& m_services;
};

/// A node of a query result: an item as it stood when its container was opened.
class CResultNode : public CHostObject<IContainerNode>
{
public:
    CResultNode(CBrowserServices& services, const PlacesItem& item)
        : m_services(services)
        , m_id(item.id)
        , m_type(item.type == ItemType::Folder      ? kResultFolder
                 : item.type == ItemType::Separator ? kResultSeparator
                                                    : kResultBookmark)
        , m_title(item.title)
        , m_uri(item.url)
    {}
    ~CResultNode() override { closeChildren(); }

    nsresult GetType(std::uint32_t* type) override
    {
        *type = m_type;
        return NS_OK;
    }
    nsresult GetItemId(std::int64_t* id) override
    {
        *id = m_id;
        return NS_OK;
    }
    nsresult GetTitle(nsACString& title) override
    {
        setText(title, m_title);
        return NS_OK;
    }
    nsresult GetUri(nsACString& uri) override
    {
        setText(uri, m_uri);
        return NS_OK;
    }
    nsresult SetContainerOpen(bool open) override
    {
        if (m_type != kResultFolder)
            return NS_ERROR_FAILURE;
        closeChildren();
        if (open) {
            const PlacesItem* item = m_services.store().item(m_id);
            if (!item)
                return NS_ERROR_FAILURE;
            for (const std::int64_t child : item->children) {
                auto* node = new CResultNode(m_services, *m_services.store().item(child));
                node->AddRef();
                m_children.push_back(node);
            }
        }
        m_open = open;
        return NS_OK;
    }
    nsresult GetHasChildren(bool* has) override
    {
        if (!m_open)
            return NS_ERROR_FAILURE;
        *has = !m_children.empty();
        return NS_OK;
    }
    nsresult GetChildCount(std::uint32_t* count) override
    {
        if (!m_open)
            return NS_ERROR_FAILURE;
        *count = std::uint32_t(m_children.size());
        return NS_OK;
    }
    nsresult GetChild(std::uint32_t index, IResultNode** child) override
    {
        if (!m_open || index >= m_children.size())
            return NS_ERROR_INVALID_ARG;
        return handOut<IResultNode>(m_children[index], child);
    }

protected:
    bool answers(const nsID& iid) const override
    {
        return m_type == kResultFolder && iid == kContainerNodeId;
    }

private:
    void closeChildren()
    {
        for (CResultNode* child : m_children)
            child->Release();
        m_children.clear();
    }

    CBrowserServices& m_services;
    std::int64_t m_id;
    std::uint32_t m_type;
    QString m_title;
    QString m_uri;
    bool m_open = false;
    std::vector<CResultNode*> m_children;
};

class CQuery : public CHostObject<IQuery>
{
public:
    nsresult SetFolders(const std::int64_t* folders, std::uint32_t count) override
    {
        m_folders.assign(folders, folders + count);
        return NS_OK;
    }
    std::vector<std::int64_t> m_folders;
};

class CQueryOptions : public CHostObject<IQueryOptions>
{
};

class CQueryResult : public CHostObject<IQueryResult>
{
public:
    explicit CQueryResult(CResultNode* root)
        : m_root(root)
    {
        m_root->AddRef();
    }
    ~CQueryResult() override { m_root->Release(); }
    nsresult GetRoot(IContainerNode** root) override
    {
        return handOut<IContainerNode>(m_root, root);
    }

private:
    CResultNode* m_root;
};

class CHistoryService : public CHostObject<IHistoryService>
{
public:
    explicit CHistoryService(CBrowserServices& services)
        : m_services(services)
    {}
    nsresult GetNewQuery(IQuery** query) override { return handOut<IQuery>(new CQuery, query); }
    nsresult GetNewQueryOptions(IQueryOptions** options) override
    {
        return handOut<IQueryOptions>(new CQueryOptions, options);
    }
    nsresult ExecuteQuery(IQuery* query, IQueryOptions*, IQueryResult** result) override
    {
        auto* own = static_cast<CQuery*>(query);
        if (!own || own->m_folders.size() != 1)
            return NS_ERROR_INVALID_ARG;
        const PlacesItem* folder = m_services.store().item(own->m_folders.front());
        if (!folder || folder->type != ItemType::Folder)
            return NS_ERROR_INVALID_ARG;
        return handOut<IQueryResult>(new CQueryResult(new CResultNode(m_services, *folder)),
                                     result);
    }

protected:
    bool answers(const nsID& iid) const override { return iid == kHistoryServiceId; }

private:
    CBrowserServices& m_services;
};

} // namespace

class CObserverService : public CHostObject<IObserverService>
{
public:
    ~CObserverService() override
    {
        for (auto& [topic, observers] : m_observers) {
            for (nsIObserver* observer : observers)
                observer->Release();
        }
    }
    nsresult AddObserver(nsIObserver* observer, const char* topic, bool) override
    {
        if (!observer || !topic)
            return NS_ERROR_INVALID_ARG;
        observer->AddRef();
        m_observers[topic].push_back(observer);
        return NS_OK;
    }
    nsresult RemoveObserver(nsIObserver* observer, const char* topic) override
    {
        std::vector<nsIObserver*>& observers = m_observers[topic];
        for (auto it = observers.begin(); it != observers.end(); ++it) {
            if (*it == observer) {
                observers.erase(it);
                observer->Release();
                return NS_OK;
            }
        }
        return NS_ERROR_FAILURE;
    }
    void notify(const char* topic)
    {
        const std::vector<nsIObserver*> observers = m_observers[topic];
        for (nsIObserver* observer : observers) {
            observer->AddRef();
            observer->Observe(nullptr, topic, nullptr);
            observer->Release();
        }
    }

protected:
    bool answers(const nsID& iid) const override { return iid == kObserverServiceId; }

private:
    std::map<std::string, std::vector<nsIObserver*>> m_observers;
};

namespace {

class CServiceManager : public CHostObject<IServiceManager>
{
public:
    void add(const char* contract, nsISupports* service)
    {
        service->AddRef();
        m_services[contract] = service;
    }
    ~CServiceManager() override
    {
        for (auto& [contract, service] : m_services)
            service->Release();
    }
    nsresult GetServiceByContractID(const char* contract, const nsID& iid, void** result) override
    {
        const auto found = m_services.find(contract ? contract : "");
        if (found == m_services.end()) {
            *result = nullptr;
            return NS_ERROR_FAILURE;
        }
        return found->second->QueryInterface(iid, result);
    }

private:
    std::map<std::string, nsISupports*> m_services;
};

} // namespace

CBrowserServices::CBrowserServices(CPlacesStore store)
    : m_store(std::move(store))
{
    auto* manager = new CServiceManager;
    manager->AddRef();
    m_observers = new CObserverService;
    manager->add(kObserverServiceContract, m_observers);
    manager->add(kHistoryServiceContract, new CHistoryService(*this));
    manager->add(kBookmarksServiceContract, new CBookmarksService(*this));
    manager->add(kAddressServiceContract, new CAddressService);
    manager->add(kLiveBookmarkServiceContract, new CLiveBookmarkService(*this));
    m_manager = manager;
}

CBrowserServices::~CBrowserServices()
{
    m_manager->Release();
}

void CBrowserServices::notify(const char* topic)
{
    m_observers->notify(topic);
}

bool CBrowserServices::changed()
{
    return m_store.save();
}

} // namespace vbrowser
