#pragma once

#include "tamlin/mp4/box.h"
#include "tamlin/tags/udta/udtaframe.h"

#include <optional>

/// Metadata items in the user data of an MP4 file: udta / meta / ilst / one box for each item.
namespace tamlin::udta {

/// The item's value; nothing when it has none, or is damaged.
std::optional<CUDTAFrame> readItem(const Box& item);

/// The handler type of a "meta" box, if it has a handler. Throws MalformedData.
std::optional<std::uint32_t> metaHandler(const Box& meta);

/// A "udta" box that is being edited. Whatever is not edited stays as it is stored.
class UserData
{
public:
    UserData() = default;
    /// Takes the payload of a "udta" box. Throws MalformedData.
    explicit UserData(ByteView payload);

    /// Gives the frame's item the frame's value; an empty or unfit value removes the item.
    /// Frames of other items than the engine writes are passed over.
    void apply(const CTagFrameBase& frame);

    /// The box, without free space.
    std::size_t size() const { return buildUserData(0).size(); }
    /// The box, with `freeSpace` bytes (none, or at least 8) of free space at its end.
    Bytes buildUserData(std::size_t freeSpace) const;

private:
    struct StoredBox
    {
        std::uint32_t type;
        Bytes payload;
    };

    static void keep(const Box& box, std::vector<StoredBox>& boxes);
    static void writeBoxes(ByteWriter& out, const std::vector<StoredBox>& boxes);
    void readMeta(const Box& meta);
    void writeMeta(ByteWriter& out) const;
    /// The "ilst" box, with the items in the order that the engine writes them.
    void buildItemList(ByteWriter& out) const;
    static void writeItems(ByteWriter& out, std::vector<StoredBox> items);

    std::vector<StoredBox> m_items;
    std::vector<StoredBox> m_otherMetaChildren;
    std::vector<StoredBox> m_otherChildren;
};

} // namespace tamlin::udta
