#pragma once

#include <QString>

#include <cstdint>
#include <span>

namespace virtualphone {

inline constexpr char16_t kManufacturer[] = u"Kavrel";
inline constexpr char16_t kProduct[] = u"Harvane";

enum Feature : std::uint32_t {
    Contacts = 1 << 0,
    ContactPictures = 1 << 1,
    Groups = 1 << 2,
    Calendar = 1 << 3,
    TextMessages = 1 << 4,
    MultimediaMessages = 1 << 5,
    UserFolders = 1 << 6,
    Calls = 1 << 7,
    Notes = 1 << 8,
    Bookmarks = 1 << 9,
    Mail = 1 << 10,
    AllFeatures = (1 << 11) - 1
};

/// How the PC synchronises a model's items: through its SyncML client and the sync agent (listed
/// as device kind 1), or directly through its data servers (kind 0).
enum class SyncKind { SyncML, Direct };

/// What all phones of one model have in common.
struct Model
{
    QStringView name;
    QStringView description;
    std::uint32_t deviceType;
    std::uint32_t typeDetail;
    std::uint32_t features;
    int screenWidth;
    int screenHeight;
    int maxBitrate; ///< Of video, in kbit/s.
    QStringView generation;
    bool isSupported; ///< Whether the configuration server lists it for the suite.
    SyncKind syncKind;
};

/// The first is the default.
std::span<const Model> models();
/// Null for an unknown name.
const Model* findModel(QStringView name);

} // namespace virtualphone
