#pragma once

#include "tamlin/tags/tagbase.h"

namespace tamlin {

class AsfHeader;

/// The attributes of a Windows Media file. Reading gives a text frame for every known attribute,
/// present or not, and a data frame when there is a picture.
class CWMATag final : public CTagBase
{
public:
    using CTagBase::CTagBase;

    bool read() override;
    bool write() override;
    void exportFrames(ParameterSet& set, std::uint32_t kind) override;

private:
    std::unique_ptr<CTagFrameBase> createFrame() const override;
    /// Stores the frames' values in the attributes that they differ from.
    void writeAttributes(AsfHeader& header) const;
    /// Unlike the other tags, the newest frame of an id is the one kept.
    void replaceFrame(std::unique_ptr<CTagFrameBase> frame);
};

} // namespace tamlin
