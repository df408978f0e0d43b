#pragma once

#include "syncmodel/results.h"

#include "platform/export.h"

#include <QString>

#include <cstdint>

namespace bookmarks {

using syncmodel::HRESULT;

/// Browser choices of the setting `BookmarkApp` (its low 16 bits) and its option bits.
enum BookmarkBrowser : std::uint16_t {
    kInternetExplorer = 1,
    kFirefox2 = 2,
    kFirefox3 = 3,
};
inline constexpr std::uint32_t kFeedsEnabled = 0x10000;
inline constexpr std::uint32_t kToolbarFeeds = 0x20000;

/// Prepares the sync root folder in the store that the settings chose.
class KAVREL_EXPORT CBookmarksHelper
{
public:
    virtual ~CBookmarksHelper();
    /// 1 when a folder of that name is there, 0 when it was made; otherwise a failure.
    virtual HRESULT CreateRootFolder(const QString& name) = 0;
};

/// The favourites folder: the folder of that name directly in it. E_FAIL for an empty name, else
/// 1, 0, or the system's error number when the folder cannot be made.
class KAVREL_EXPORT CInternetExplorerHelper : public CBookmarksHelper
{
public:
    HRESULT CreateRootFolder(const QString& name) override;
    /// Makes the user's favourites folder, open to its owner only, when it does not exist: every
    /// user has one, but a new account may not yet. True when the folder exists afterwards.
    static bool CreateFavoritesFolder();
};

/// The bookmark file of the browser's first profile: a top-level folder of that name. E_FAIL for
/// an empty name, a missing profile, a file without a folder list or a failed insertion;
/// E_HANDLE when the file cannot be opened; E_ACCESSDENIED when the folder is missing and the
/// browser runs; the file is replaced at once when the folder is added.
class KAVREL_EXPORT CFirefoxHelper : public CBookmarksHelper
{
public:
    HRESULT CreateRootFolder(const QString& name) override;
    /// True when a process of an installed browser runs.
    static bool IsFirefoxRunning();
};

/// The browser that only its extension reaches: nothing to prepare, 1 at once.
class KAVREL_EXPORT CFirefoxExtensionHelper : public CBookmarksHelper
{
public:
    HRESULT CreateRootFolder(const QString& name) override;

    /// 0 no browser runs, 1 one older than version 3, 2 version 3 or later.
    static std::int16_t GetRunningFirefoxGeneration();
    /// The program of the installed version that `CurrentVersion` names, version 3 or later;
    /// empty otherwise.
    static QString GetFirefoxExePath();
    /// Mode 1 asks every window of the running browser to quit, mode 2 minimises its browser
    /// windows: 0, E_FAIL when no browser runs, E_INVALIDARG for another mode.
    static HRESULT SignalFirefoxWindows(std::int16_t mode);
};

} // namespace bookmarks
