#pragma once

#include "tamlin/mp4/box.h"

#include <QIODevice>

#include <optional>

/// Where the boxes of an MP4 file lie, found by reading their headers only.
namespace tamlin::udta {

struct PlacedBox
{
    qint64 position = 0;
    qint64 size = 0;
    std::uint32_t type = 0;

    bool is(std::string_view name) const { return type == packedCode(name); }
    qint64 end() const { return position + size; }
    qint64 payloadPosition() const { return position + qint64(kBoxHeaderSize); }
    qint64 payloadSize() const { return size - qint64(kBoxHeaderSize); }
};

/// The boxes from `begin` on, as far as they are sound and end by `end`.
std::vector<PlacedBox> listBoxes(QIODevice& file, qint64 begin, qint64 end);

const PlacedBox* findBox(const std::vector<PlacedBox>& boxes, std::string_view type);

struct MovieLayout
{
    /// Nothing unless the file has one of the brands that carry tags, and a movie box.
    static std::optional<MovieLayout> read(QIODevice& file);

    std::vector<PlacedBox> topLevel;
    PlacedBox movie;
    std::vector<PlacedBox> children; ///< of the movie box
};

/// Adds `distance` to each chunk offset of `movieBox` that is at least `from`. False when one of
/// them cannot be moved, such as a 64-bit offset; `movieBox` is then of no further use.
bool shiftChunkOffsets(Bytes& movieBox, qint64 from, qint64 distance);

} // namespace tamlin::udta
