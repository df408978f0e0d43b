#pragma once

// The feed list: a tree of folders and feeds in one JSON file of the user's local application
// data, replaced at once by every change. Paths are folder names joined by backslashes. The list
// keeps where it made its file under the feed list's key, so that a file or folder missing later
// is one that went.

#include "bookmarks/feeds/feeds.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

namespace feedstore {

struct FeedNode
{
    QString name;
    bool folder = true;
    QString url;
    QString downloadUrl;
    std::vector<FeedNode> children;
};

class FeedList
{
public:
    /// Where the list was made, as its key keeps it, or where it makes it when it has not yet.
    static QString FilePath();
    /// The list of the file, an empty one when it was not made yet; none when it cannot be read,
    /// `failure` then telling why: feeds::kFeedListGone for a file or folder that went,
    /// feeds::kFeedListDamaged for a file that does not read as a list, feeds::kFeedListDenied
    /// for one that may not be read.
    static std::optional<FeedList> Load(feeds::HRESULT* failure = nullptr);
    /// Replaces the file, and keeps its place when the list is new.
    bool Save() const;

    FeedNode& root() { return m_root; }
    /// The node of a path, or null.
    FeedNode* Find(const QString& path, bool folder);
    /// Takes the node of a path out of its folder.
    std::optional<FeedNode> Take(const QString& path, bool folder);

    QJsonObject ToJson() const;
    void AddJson(const QJsonObject& tree);

private:
    FeedNode m_root;
};

QString JoinPath(const QString& folder, const QString& name);
QString ParentPath(const QString& path);
QString LastName(const QString& path);

} // namespace feedstore
