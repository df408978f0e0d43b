#pragma once

// The browser's bookmark store: items with 64-bit ids and text ids, folders that hold their
// children in order, separators and live bookmarks, in one JSON file that every change replaces
// at once.

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace vbrowser {

enum class ItemType { Bookmark = 1, Folder = 2, Separator = 3 };

struct PlacesItem
{
    std::int64_t id = 0;
    QString guid;
    ItemType type = ItemType::Bookmark;
    std::int64_t parent = 0;
    QString title;
    QString url;
    /// A live bookmark is a folder with a feed address.
    QString feedUrl;
    QString siteUrl;
    std::vector<std::int64_t> children;

    bool isLive() const { return type == ItemType::Folder && !feedUrl.isEmpty(); }
};

class CPlacesStore
{
public:
    static constexpr std::int64_t kRoot = 1;
    static constexpr std::int64_t kMenu = 2;
    static constexpr std::int64_t kToolbar = 3;

    /// The store of the file; none when the file is missing or cannot be read.
    static std::optional<CPlacesStore> Load(const QString& path);
    /// A store of the path with only its roots, not written.
    static CPlacesStore Empty(const QString& path);
    /// A store with only its roots, written to the path.
    static bool CreateEmpty(const QString& path);

    const PlacesItem* item(std::int64_t id) const;
    std::int64_t idOfGuid(const QString& guid) const;

    /// The new item's id, or 0 when the parent is no folder. Index −1 is the end.
    std::int64_t insert(PlacesItem item, std::int32_t index);
    bool move(std::int64_t id, std::int64_t parent, std::int32_t index);
    /// Removes the item with everything below it; false when there is none or it is a root.
    bool remove(std::int64_t id);
    bool setTitle(std::int64_t id, const QString& title);
    bool setUrl(std::int64_t id, const QString& url);
    bool setLive(std::int64_t id, const QString* site, const QString* feed);

    /// Writes the store to its file at once; false leaves the old file.
    bool save() const;
    /// The tree below a folder, for dumps.
    QJsonObject toJson(std::int64_t id) const;
    /// Adds the tree of a dump below a folder.
    void addJson(std::int64_t parent, const QJsonObject& tree);

private:
    explicit CPlacesStore(QString path);
    void addRoots();
    bool isBelow(std::int64_t id, std::int64_t ancestor) const;
    void detach(std::int64_t id);

    QString m_path;
    std::map<std::int64_t, PlacesItem> m_items;
    std::map<QString, std::int64_t> m_guids;
    std::int64_t m_nextId = 4;
};

} // namespace vbrowser
