#pragma once

// The language texts of the bookmark engine, by number.

namespace pindle {

enum EngineText : int {
    kInstallHintText = 1001,
    kCloseBrowserText = 1064,
    kOlderBrowserText = 1067,
    kBrowserMissingText = 1068,
    kBrowserQuitText = 1069,
    kBrowserFailedText = 1070,
    kStartPageTitleText = 1071,
    kMoveFailedText = 1072,
    kFileEmptyText = 1073,
    kFileDamagedText = 1074,
    kFileDamagedAdviceText = 1075,
    kFeedFolderGoneText = 1076,
    kFeedListGoneText = 1077,
    kFeedListDamagedText = 1078,
    kFeedListDeniedText = 1079,
    kFeedListUnreadableText = 1080,
    kFeedListGoneAdviceText = 1081,
    kFeedListDeniedAdviceText = 1082,
    kFeedListEmptyText = 1083,
    kExtensionMissingText = 1200,
    kFirefox3Name = 1988,
    kFirefox2Name = 1989,
    kInternetExplorerName = 1990,
    kEngineDescription = 1998,
    kPageCharsetText = 3131,
    kPageDirectionText = 3146,
    kCaptionText = 4004,
    kMoveCaptionText = 4025,
    kStoreMissingText = 13009,
    kAddFailedText = 20151,
    kReplaceFailedText = 20152,
    kFeedFolderText = 20156,
};

} // namespace pindle
