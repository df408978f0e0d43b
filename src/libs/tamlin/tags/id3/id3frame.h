#pragma once

#include "tamlin/tags/id3/id3format.h"
#include "tamlin/tags/tagframebase.h"

namespace tamlin {

/// A frame of an ID3 tag: a text when its id begins with "T", and bytes otherwise.
class CID3Frame final : public CTagFrameBase
{
public:
    CID3Frame() = default;
    /// `stored` has a payload.
    explicit CID3Frame(const id3::StoredFrame& stored);

    /// The bytes of an APIC frame are a JPEG picture, which becomes the front cover.
    void setBinary(ByteView bytes) override;

    /// The frame as it is written; nothing when its value is not of the kind that its id asks for.
    std::optional<id3::StoredFrame> toStored() const;

private:
    ByteView getPictureData() const override;
    bool hasTextId() const;
};

} // namespace tamlin
