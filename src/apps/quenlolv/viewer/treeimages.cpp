#include "quenlolv/viewer/treeimages.h"

#include <array>

namespace quenlolv {

namespace {

struct IconPair
{
    std::uint32_t leftToRight;
    std::uint32_t rightToLeft;
};

// In the order of TreeImage.
constexpr std::array<IconPair, 25> kIcons = {{
    {2006, 2025}, // Default
    {2009, 2028}, // Summary
    {2002, 2021}, // Added
    {2003, 2022}, // Modified
    {2004, 2023}, // Deleted
    {2013, 2027}, // Conflict
    {2010, 2029}, // Matched
    {2007, 2026}, // Overwritten
    {2012, 2032}, // Warnings
    {2005, 2024}, // Technical
    {2008, 2030}, // PhoneSide
    {2011, 2031}, // ComputerSide
    {2014, 2033}, // Appointment
    {2015, 2034}, // Event
    {2016, 2035}, // Anniversary
    {2017, 2036}, // Todo
    {2018, 2037}, // Contact
    {2043, 2044}, // Bookmark
    {2020, 2038}, // Email
    {2019, 2039}, // Note
    {2045, 2046}, // File
    {2049, 2050}, // BookmarkFolder
    {2047, 2048}, // Feed
    {2051, 2052}, // FeedFolder
    {2000, 2040}, // Warning
}};

constexpr std::array<TreeImage, 4> kBookmarkImages = {
    TreeImage::Bookmark, TreeImage::BookmarkFolder, TreeImage::Feed, TreeImage::FeedFolder};

constexpr std::array<TreeImage, 8> kDataTypeImages = {
    TreeImage::Appointment, TreeImage::Event,    TreeImage::Anniversary, TreeImage::Todo,
    TreeImage::Contact,     TreeImage::Bookmark, TreeImage::Email,       TreeImage::Note};

constexpr std::int32_t kFileDataType = 16;
constexpr std::int32_t kBookmarkDataType = 5;

} // namespace

std::uint32_t TreeImageIcon(TreeImage image, bool rightToLeft)
{
    const IconPair& pair = kIcons[std::size_t(image)];
    return rightToLeft ? pair.rightToLeft : pair.leftToRight;
}

TreeImage DataTypeImage(std::int32_t dataType, std::int16_t bookmarkKind)
{
    if (dataType == kBookmarkDataType) {
        if (bookmarkKind >= 0 && std::size_t(bookmarkKind) < kBookmarkImages.size())
            return kBookmarkImages[std::size_t(bookmarkKind)];
        return TreeImage::Default;
    }
    if (dataType == kFileDataType)
        return TreeImage::File;
    if (dataType >= 0 && std::size_t(dataType) < kDataTypeImages.size())
        return kDataTypeImages[std::size_t(dataType)];
    return TreeImage::Default;
}

} // namespace quenlolv
