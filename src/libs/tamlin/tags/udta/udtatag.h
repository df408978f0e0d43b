#pragma once

#include "tamlin/base/ilogger.h"
#include "tamlin/mp4/box.h"
#include "tamlin/tags/tagbase.h"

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
    void readUserData(ByteReader boxes);
    bool enterMeta(const Box& meta);
    void readItems(ByteReader items);
};

} // namespace tamlin
