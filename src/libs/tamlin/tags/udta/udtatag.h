#pragma once

#include "tamlin/base/ilogger.h"
#include "tamlin/mp4/box.h"
#include "tamlin/tags/tagbase.h"
#include "tamlin/tags/udta/movielayout.h"

class QFile;

namespace tamlin {

/// The metadata items in the user data of an MP4 or 3GP file.
class CUDTATag final : public CTagBase, public ILogger
{
public:
    explicit CUDTATag(mcuIO& reader);

    bool read() override;
    /// Needs user data or free space in the movie box, and grows the file when that is too small.
    bool write() override;
    bool queryFreeSpace(std::int64_t& position, std::int64_t& size) override;
    void optimizeLayout() override;

private:
    std::unique_ptr<CTagFrameBase> createFrame() const override;
    /// Opens the file and finds its movie box; nothing for a file without tags.
    static std::optional<udta::MovieLayout> findMoov(QFile& file);
    /// The user data box of the movie. Without one, it tells of the free space it found instead.
    const udta::PlacedBox* findUserData(const udta::MovieLayout& layout) const;
    /// The user data with the free space beside it, or else the first free space.
    static std::optional<udta::PlacedBox> findUserDataSpace(const udta::MovieLayout& layout);
    /// Reads one box of the user data. False when the user data ends there, for this reader.
    bool readUserDataBox(ByteReader& boxes);
    bool enterMeta(const Box& meta);
    void readItems(ByteReader items);
};

} // namespace tamlin
