#pragma once

// The feed list's objects. Each names its folder or feed by path and reads the list's file for
// every call, so that what another process changed shows at once.

#include "bookmarks/feeds/feeds.h"

namespace feedstore {

class CFeedsManager : public platform::Component<feeds::IFeedsManager>
{
public:
    feeds::HRESULT RootFolder(feeds::IFeedFolder** folder) override;
    bool ExistsFolder(const QString& path) override;
    feeds::HRESULT GetFolder(const QString& path, feeds::IFeedFolder** folder) override;
    bool ExistsFeed(const QString& path) override;
    feeds::HRESULT GetFeed(const QString& path, feeds::IFeed** feed) override;
    feeds::HRESULT DeleteFolder(const QString& path) override;
    feeds::HRESULT DeleteFeed(const QString& path) override;
};

class CFeedFolder : public platform::Component<feeds::IFeedFolder>
{
public:
    explicit CFeedFolder(QString path);

    QString Name() override;
    QString Path() override { return m_path; }
    int FeedCount() override;
    feeds::HRESULT FeedAt(int index, feeds::IFeed** feed) override;
    int SubfolderCount() override;
    feeds::HRESULT SubfolderAt(int index, feeds::IFeedFolder** folder) override;
    feeds::HRESULT Subfolder(const QString& name, feeds::IFeedFolder** folder) override;
    feeds::HRESULT CreateSubfolder(const QString& name, feeds::IFeedFolder** folder) override;
    bool HasFeed(const QString& name) override;
    feeds::HRESULT CreateFeed(const QString& name, const QString& url,
                              feeds::IFeed** feed) override;
    feeds::HRESULT Rename(const QString& name) override;
    feeds::HRESULT Move(const QString& folderPath) override;

private:
    QString m_path;
};

class CFeed : public platform::Component<feeds::IFeed>
{
public:
    explicit CFeed(QString path);

    QString Name() override;
    QString Title() override { return Name(); }
    QString Url() override;
    QString DownloadUrl() override;
    QString Path() override { return m_path; }
    feeds::HRESULT Rename(const QString& name) override;
    feeds::HRESULT SetUrl(const QString& url) override;
    feeds::HRESULT Move(const QString& folderPath) override;
    feeds::HRESULT Parent(feeds::IFeedFolder** folder) override;

private:
    QString m_path;
};

} // namespace feedstore
