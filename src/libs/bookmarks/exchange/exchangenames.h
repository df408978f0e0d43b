#pragma once

// The names, messages and codes that the bookmark engine and the browser extension share. Both
// sides are the same user's: every named object lies in the user's own runtime folder.

#include <QString>

#include <cstdint>

namespace bookmarks::exchange {

inline const QString kInitMessageName = QStringLiteral("VOSSAL_Pindle_Extension_Init");
inline const QString kWindowClass = QStringLiteral("Message");
inline const QString kEngineWindowTitle = QStringLiteral("VOSSAL_PINDLE_Support_Window");
inline const QString kExtensionWindowTitle =
    QStringLiteral("VOSSAL_Places_Extension_Support_Window");
inline const QString kInitEventName = QStringLiteral("VOSSAL_FIREFOX_INIT_EVENT");
inline const QString kResponseEventName = QStringLiteral("VOSSAL_FIREFOX_RESPONSE_EVENT");
inline const QString kVersionEventName = QStringLiteral("VOSSAL_FIREFOX_VERSION_EVENT");
inline const QString kGlobalSectionName = QStringLiteral("Global\\PindleExtensionSharedMemory");
inline const QString kLocalSectionName = QStringLiteral("Local\\PindleExtensionSharedMemory");
inline const QString kServerLockName = QStringLiteral("VOSSALPindleSyncExtension");
inline const QString kExtensionPackage = QStringLiteral("PindleSync.xpi");

/// The messages; the subcode travels in wParam, the value in lParam.
inline constexpr std::uint32_t kControlMessage = 0x401;
inline constexpr std::uint32_t kReadMessage = 0x402;
inline constexpr std::uint32_t kWriteMessage = 0x403;

enum Subcode : std::uint32_t {
    kConnect = 1,
    kDisconnect = 2,
    kFailed = 3,
    kReadBookmarks = 4,
    kReadFeeds = 5,
    kApplyRecord = 6,
    kVersion = 7,
    kKeepAlive = 8,
};

/// lParam of a read request.
inline constexpr std::int64_t kFirstChunk = 0;
inline constexpr std::int64_t kNextChunk = 1;
/// The answer of a chunk: the last one, or more to come.
inline constexpr std::int64_t kLastChunk = 0;
inline constexpr std::int64_t kMoreChunks = 1;

/// The extension's build number; above 674 the engine sends the three-field read request.
inline constexpr std::uint32_t kExtensionVersion = 739;
inline constexpr std::uint32_t kThreeFieldVersion = 674;

/// Failure codes of the extension (lParam of a failed connection).
enum ExtensionFailure : std::uint32_t {
    kNoServiceManager = 0x61010000,
    kNoHistoryService = 0x61020000,
    kNoBookmarksService = 0x61030000,
    kNoAddressService = 0x61040000,
    kNoLiveBookmarkService = 0x61050000,
    kNoSection = 0x61060000,
    kNoView = 0x61070000,
    kBrowserQuitting = 0x62010000,
};

/// Failure codes of the engine's log entries.
enum EngineFailure : std::uint32_t {
    kInitOlderBrowser = 0x51010000,
    kInitNoProgram = 0x51020000,
    kInitNotStarted = 0x51030000,
    kInitNoWindow = 0x51040000,
    kOpenOlderBrowser = 0x52010000,
    kOpenNoAnswer = 0x52020000,
    kOpenNoBrowser = 0x52030000,
    kReadSilent = 0x53010000,
    kWriteSilent = 0x54010000,
};

/// A length in the mailbox beyond its capacity.
inline constexpr std::int32_t kOutOfMemory = std::int32_t(0x8007000Eu);

} // namespace bookmarks::exchange
