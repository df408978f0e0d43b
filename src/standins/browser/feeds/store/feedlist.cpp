#include "feedlist.h"

#include "platform/atomicfile.h"
#include "platform/folders.h"
#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace feedstore {

namespace {

QJsonObject nodeToJson(const FeedNode& node)
{
    QJsonObject object{{u"name"_qs, node.name}, {u"folder"_qs, node.folder}};
    if (node.folder) {
        QJsonArray children;
        for (const FeedNode& child : node.children)
            children.append(nodeToJson(child));
        object.insert(u"children"_qs, children);
    } else {
        object.insert(u"url"_qs, node.url);
        object.insert(u"downloadUrl"_qs, node.downloadUrl);
    }
    return object;
}

FeedNode nodeOfJson(const QJsonObject& object)
{
    FeedNode node;
    node.name = object.value(u"name").toString();
    node.folder = object.value(u"folder").toBool(true);
    node.url = object.value(u"url").toString();
    node.downloadUrl = object.value(u"downloadUrl").toString();
    for (const QJsonValue& child : object.value(u"children").toArray())
        node.children.push_back(nodeOfJson(child.toObject()));
    return node;
}

std::optional<QString> keptFilePath()
{
    return platform::Registry::user().string(feeds::kFeedListKey, feeds::kFeedListValue);
}

void keepPlace(const QString& file)
{
    if (!keptFilePath())
        platform::Registry::user().setString(feeds::kFeedListKey, feeds::kFeedListValue, file);
}

} // namespace

QString JoinPath(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? name : folder + u'\\' + name;
}

QString ParentPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'\\');
    return slash < 0 ? QString() : path.left(slash);
}

QString LastName(const QString& path)
{
    return path.mid(path.lastIndexOf(u'\\') + 1);
}

QString FeedList::FilePath()
{
    if (const std::optional<QString> kept = keptFilePath(); kept && !kept->isEmpty())
        return *kept;
    return QDir(platform::knownFolder(platform::Folder::LocalAppData))
        .filePath(u"Feeds/feedlist.json"_qs);
}

std::optional<FeedList> FeedList::Load(feeds::HRESULT* failure)
{
    const auto fail = [failure](feeds::HRESULT why) {
        if (failure)
            *failure = why;
        return std::nullopt;
    };
    FeedList list;
    QFile file(FilePath());
    // A folder of a list made before its place was kept is taken as where the list is.
    if (QFileInfo::exists(QFileInfo(file.fileName()).path()))
        keepPlace(file.fileName());
    // A list not made yet holds no feed; one whose file or whole folder went is not an empty one.
    if (!file.exists()) {
        if (keptFilePath())
            return fail(feeds::kFeedListGone);
        return list;
    }
    if (!file.open(QIODevice::ReadOnly))
        return fail(feeds::kFeedListDenied);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return fail(feeds::kFeedListDamaged);
    list.m_root = nodeOfJson(document.object());
    list.m_root.folder = true;
    return list;
}

bool FeedList::Save() const
{
    const QString path = FilePath();
    if (!platform::replaceFile(path, QJsonDocument(nodeToJson(m_root)).toJson()))
        return false;
    keepPlace(path);
    return true;
}

FeedNode* FeedList::Find(const QString& path, bool folder)
{
    FeedNode* current = &m_root;
    const QStringList names = path.split(u'\\', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const bool last = i == names.size() - 1;
        FeedNode* next = nullptr;
        for (FeedNode& child : current->children) {
            if (child.name == names[i] && child.folder == (last ? folder : true)) {
                next = &child;
                break;
            }
        }
        if (!next)
            return nullptr;
        current = next;
    }
    return current->folder == folder ? current : nullptr;
}

std::optional<FeedNode> FeedList::Take(const QString& path, bool folder)
{
    FeedNode* parent = Find(ParentPath(path), true);
    if (!parent || path.isEmpty())
        return std::nullopt;
    for (auto it = parent->children.begin(); it != parent->children.end(); ++it) {
        if (it->name == LastName(path) && it->folder == folder) {
            FeedNode node = std::move(*it);
            parent->children.erase(it);
            return node;
        }
    }
    return std::nullopt;
}

QJsonObject FeedList::ToJson() const
{
    return nodeToJson(m_root);
}

void FeedList::AddJson(const QJsonObject& tree)
{
    for (const QJsonValue& child : tree.value(u"children").toArray())
        m_root.children.push_back(nodeOfJson(child.toObject()));
}

} // namespace feedstore
