#pragma once

#include <cstdint>

namespace quenlolv {

/// The pictures of the session tree. Each is an icon of the theme module, one for each layout
/// direction.
enum class TreeImage : std::uint8_t {
    Default,
    Summary,
    Added,
    Modified,
    Deleted,
    Conflict,
    Matched,
    Overwritten,
    Warnings,
    Technical,
    PhoneSide,
    ComputerSide,
    Appointment,
    Event,
    Anniversary,
    Todo,
    Contact,
    Bookmark,
    Email,
    Note,
    File,
    BookmarkFolder,
    Feed,
    FeedFolder,
    Warning,
};

/// The icon id of the picture, left to right or right to left.
std::uint32_t TreeImageIcon(TreeImage image, bool rightToLeft);

/// The picture of an entry of a data type; a bookmark's is that of its kind. A data type or
/// bookmark kind without a picture of its own takes the default one.
TreeImage DataTypeImage(std::int32_t dataType, std::int16_t bookmarkKind);

} // namespace quenlolv
