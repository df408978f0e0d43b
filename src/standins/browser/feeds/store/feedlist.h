#pragma once

// The feed list: a tree of folders and feeds in one JSON file of the user's local application
// data, replaced at once by every change. Paths are folder names joined by backslashes.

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
    static QString FilePath();
    /// The list of the file, an empty one when neither it nor its folder was made yet; none when
    /// it cannot be read or went from its folder.
    static std::optional<FeedList> Load();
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
