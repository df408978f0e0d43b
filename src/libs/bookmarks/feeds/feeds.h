#pragma once

// The feed list of the desktop: folders of feeds, each addressed by its path of folder names
// joined by backslashes ("News\Sport"; the root's path is empty). Created by its class id.

#include "platform/component.h"

#include <QString>

#include <cstdint>

namespace feeds {

using HRESULT = std::int32_t;

/// No folder or feed of that path or name.
inline constexpr HRESULT kFeedNotFound = HRESULT(0x80070002u);
/// A folder or feed of that name is there already.
inline constexpr HRESULT kFeedExists = HRESULT(0x800700B7u);
/// The feed list's file, or its whole folder, went from where the list was made.
inline constexpr HRESULT kFeedListGone = HRESULT(0x80070003u);
/// The feed list's file does not read as a feed list: damaged or cut short.
inline constexpr HRESULT kFeedListDamaged = HRESULT(0x80070570u);
/// The feed list's file, or its folder, may not be read.
inline constexpr HRESULT kFeedListDenied = HRESULT(0x80070005u);

/// The key below the user's keys whose value "Feed List" names the feed list's file. The feed
/// list writes it when it makes the list, at its first change; without it there is no list yet.
inline const QString kFeedListKey = u"Software\\Microsoft\\Feeds"_qs;
inline const QString kFeedListValue = u"Feed List"_qs;

inline constexpr platform::Guid kFeedsManagerClass =
    platform::Guid::of("{FAEB54C4-F66F-4806-83A0-805299F5E3AD}");

class IFeedFolder;

class IFeed : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{0C4A2DCE-0F07-4C1E-9B38-6B8C5E6D44A1}");

    virtual QString Name() = 0;
    virtual QString Title() = 0;
    virtual QString Url() = 0;
    virtual QString DownloadUrl() = 0;
    virtual QString Path() = 0;
    virtual HRESULT Rename(const QString& name) = 0;
    virtual HRESULT SetUrl(const QString& url) = 0;
    /// Into the folder of that path.
    virtual HRESULT Move(const QString& folderPath) = 0;
    virtual HRESULT Parent(IFeedFolder** folder) = 0;

protected:
    ~IFeed() = default;
};

class IFeedFolder : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{A8B2F6D0-34E1-4C5B-8E0D-2F1B7C9A5E33}");

    virtual QString Name() = 0;
    virtual QString Path() = 0;
    virtual int FeedCount() = 0;
    virtual HRESULT FeedAt(int index, IFeed** feed) = 0;
    virtual int SubfolderCount() = 0;
    virtual HRESULT SubfolderAt(int index, IFeedFolder** folder) = 0;
    virtual HRESULT Subfolder(const QString& name, IFeedFolder** folder) = 0;
    virtual HRESULT CreateSubfolder(const QString& name, IFeedFolder** folder) = 0;
    virtual bool HasFeed(const QString& name) = 0;
    virtual HRESULT CreateFeed(const QString& name, const QString& url, IFeed** feed) = 0;
    virtual HRESULT Rename(const QString& name) = 0;
    virtual HRESULT Move(const QString& folderPath) = 0;

protected:
    ~IFeedFolder() = default;
};

class IFeedsManager : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{5F3E1B7A-9C2D-4E80-B6A1-7D4C2E9F0B15}");

    /// The list's root; when the list cannot be read, kFeedListGone, kFeedListDamaged or
    /// kFeedListDenied, or E_FAIL for any other reason: it never reads as empty then.
    virtual HRESULT RootFolder(IFeedFolder** folder) = 0;
    virtual bool ExistsFolder(const QString& path) = 0;
    virtual HRESULT GetFolder(const QString& path, IFeedFolder** folder) = 0;
    virtual bool ExistsFeed(const QString& path) = 0;
    virtual HRESULT GetFeed(const QString& path, IFeed** feed) = 0;
    virtual HRESULT DeleteFolder(const QString& path) = 0;
    virtual HRESULT DeleteFeed(const QString& path) = 0;

protected:
    ~IFeedsManager() = default;
};

} // namespace feeds
