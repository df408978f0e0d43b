#include "placesstore.h"

#include "platform/atomicfile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

#include <algorithm>

namespace vbrowser {

namespace {

const char* typeName(ItemType type)
{
    switch (type) {
    case ItemType::Folder:
        return "folder";
    case ItemType::Separator:
        return "separator";
    default:
        return "bookmark";
    }
}

ItemType typeOfName(const QString& name)
{
    if (name == u"folder"_qs)
        return ItemType::Folder;
    if (name == u"separator"_qs)
        return ItemType::Separator;
    return ItemType::Bookmark;
}

QString newGuid()
{
    return QUuid::createUuid().toString(QUuid::WithBraces);
}

} // namespace

CPlacesStore::CPlacesStore(QString path)
    : m_path(std::move(path))
{}

void CPlacesStore::addRoots()
{
    auto root = [this](std::int64_t id, std::int64_t parent, const QString& title) {
        PlacesItem item;
        item.id = id;
        item.guid = newGuid();
        item.type = ItemType::Folder;
        item.parent = parent;
        item.title = title;
        m_guids[item.guid] = id;
        m_items[id] = item;
        if (parent != 0)
            m_items[parent].children.push_back(id);
    };
    root(kRoot, 0, QString());
    root(kMenu, kRoot, u"Bookmarks Menu"_qs);
    root(kToolbar, kRoot, u"Bookmarks Toolbar"_qs);
}

CPlacesStore CPlacesStore::Empty(const QString& path)
{
    CPlacesStore store(path);
    store.addRoots();
    return store;
}

bool CPlacesStore::CreateEmpty(const QString& path)
{
    return Empty(path).save();
}

std::optional<CPlacesStore> CPlacesStore::Load(const QString& path)
{
    CPlacesStore store(path);
    QFile file(path);
    // The store is made with the profile: one that went is lost, not a browser without bookmarks.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject top = document.object();
    store.m_nextId = top.value(u"nextId").toInteger(4);
    for (const QJsonValue& value : top.value(u"items").toArray()) {
        const QJsonObject object = value.toObject();
        PlacesItem item;
        item.id = object.value(u"id").toInteger();
        item.guid = object.value(u"guid").toString();
        item.type = typeOfName(object.value(u"type").toString());
        item.parent = object.value(u"parent").toInteger();
        item.title = object.value(u"title").toString();
        item.url = object.value(u"url").toString();
        item.feedUrl = object.value(u"feedUrl").toString();
        item.siteUrl = object.value(u"siteUrl").toString();
        for (const QJsonValue& child : object.value(u"children").toArray())
            item.children.push_back(child.toInteger());
        if (item.id <= 0 || item.guid.isEmpty())
            return std::nullopt;
        store.m_guids[item.guid] = item.id;
        store.m_items[item.id] = item;
    }
    if (!store.item(kRoot) || !store.item(kMenu) || !store.item(kToolbar))
        return std::nullopt;
    return store;
}

bool CPlacesStore::save() const
{
    QJsonArray items;
    for (const auto& [id, item] : m_items) {
        QJsonArray children;
        for (const std::int64_t child : item.children)
            children.append(qint64(child));
        items.append(QJsonObject{{u"id"_qs, qint64(id)},
                                 {u"guid"_qs, item.guid},
                                 {u"type"_qs, QString::fromLatin1(typeName(item.type))},
                                 {u"parent"_qs, qint64(item.parent)},
                                 {u"title"_qs, item.title},
                                 {u"url"_qs, item.url},
                                 {u"feedUrl"_qs, item.feedUrl},
                                 {u"siteUrl"_qs, item.siteUrl},
                                 {u"children"_qs, children}});
    }
    const QJsonObject top{{u"nextId"_qs, qint64(m_nextId)}, {u"items"_qs, items}};
    return platform::replaceFile(m_path, QJsonDocument(top).toJson(QJsonDocument::Compact));
}

const PlacesItem* CPlacesStore::item(std::int64_t id) const
{
    const auto found = m_items.find(id);
    return found == m_items.end() ? nullptr : &found->second;
}

std::int64_t CPlacesStore::idOfGuid(const QString& guid) const
{
    const auto found = m_guids.find(guid);
    return found == m_guids.end() ? -1 : found->second;
}

std::int64_t CPlacesStore::insert(PlacesItem item, std::int32_t index)
{
    const auto parent = m_items.find(item.parent);
    if (parent == m_items.end() || parent->second.type != ItemType::Folder)
        return 0;
    item.id = m_nextId++;
    item.guid = newGuid();
    item.children.clear();
    std::vector<std::int64_t>& siblings = parent->second.children;
    const auto at = index < 0 || std::size_t(index) >= siblings.size() ? siblings.end()
                                                                       : siblings.begin() + index;
    siblings.insert(at, item.id);
    m_guids[item.guid] = item.id;
    m_items[item.id] = item;
    return item.id;
}

bool CPlacesStore::isBelow(std::int64_t id, std::int64_t ancestor) const
{
    for (const PlacesItem* current = item(id); current; current = item(current->parent)) {
        if (current->id == ancestor)
            return true;
    }
    return false;
}

void CPlacesStore::detach(std::int64_t id)
{
    PlacesItem& child = m_items[id];
    std::vector<std::int64_t>& siblings = m_items[child.parent].children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), id), siblings.end());
}

bool CPlacesStore::move(std::int64_t id, std::int64_t parent, std::int32_t index)
{
    const PlacesItem* moved = item(id);
    const PlacesItem* target = item(parent);
    if (!moved || !target || target->type != ItemType::Folder || id <= kToolbar
        || isBelow(parent, id))
        return false;
    detach(id);
    m_items[id].parent = parent;
    std::vector<std::int64_t>& siblings = m_items[parent].children;
    const auto at = index < 0 || std::size_t(index) >= siblings.size() ? siblings.end()
                                                                       : siblings.begin() + index;
    siblings.insert(at, id);
    return true;
}

bool CPlacesStore::remove(std::int64_t id)
{
    const PlacesItem* removed = item(id);
    if (!removed || id <= kToolbar)
        return false;
    detach(id);
    std::vector<std::int64_t> pending = {id};
    while (!pending.empty()) {
        const std::int64_t next = pending.back();
        pending.pop_back();
        const PlacesItem& gone = m_items[next];
        pending.insert(pending.end(), gone.children.begin(), gone.children.end());
        m_guids.erase(gone.guid);
        m_items.erase(next);
    }
    return true;
}

bool CPlacesStore::setTitle(std::int64_t id, const QString& title)
{
    const auto found = m_items.find(id);
    if (found == m_items.end())
        return false;
    found->second.title = title;
    return true;
}

bool CPlacesStore::setUrl(std::int64_t id, const QString& url)
{
    const auto found = m_items.find(id);
    if (found == m_items.end() || found->second.type != ItemType::Bookmark)
        return false;
    found->second.url = url;
    return true;
}

bool CPlacesStore::setLive(std::int64_t id, const QString* site, const QString* feed)
{
    const auto found = m_items.find(id);
    if (found == m_items.end() || !found->second.isLive())
        return false;
    if (site)
        found->second.siteUrl = *site;
    if (feed && !feed->isEmpty())
        found->second.feedUrl = *feed;
    return true;
}

QJsonObject CPlacesStore::toJson(std::int64_t id) const
{
    const PlacesItem* node = item(id);
    if (!node)
        return {};
    QJsonObject object{{u"id"_qs, qint64(node->id)},
                       {u"guid"_qs, node->guid},
                       {u"type"_qs, QString::fromLatin1(typeName(node->type))},
                       {u"title"_qs, node->title}};
    if (node->type == ItemType::Bookmark)
        object.insert(u"url"_qs, node->url);
    if (node->isLive()) {
        object.insert(u"feedUrl"_qs, node->feedUrl);
        object.insert(u"siteUrl"_qs, node->siteUrl);
    }
    if (node->type == ItemType::Folder && !node->isLive()) {
        QJsonArray children;
        for (const std::int64_t child : node->children)
            children.append(toJson(child));
        object.insert(u"children"_qs, children);
    }
    return object;
}

void CPlacesStore::addJson(std::int64_t parent, const QJsonObject& tree)
{
    PlacesItem item;
    item.parent = parent;
    item.type = typeOfName(tree.value(u"type").toString());
    item.title = tree.value(u"title").toString();
    item.url = tree.value(u"url").toString();
    item.feedUrl = tree.value(u"feedUrl").toString();
    item.siteUrl = tree.value(u"siteUrl").toString();
    if (!item.feedUrl.isEmpty())
        item.type = ItemType::Folder;
    const std::int64_t id = insert(item, -1);
    for (const QJsonValue& child : tree.value(u"children").toArray())
        addJson(id, child.toObject());
}

} // namespace vbrowser
