#pragma once

#include "tamlin/tags/tagbase.h"

namespace tamlin {

/// The attributes of a Windows Media file. Reading gives a text frame for every known attribute,
/// present or not, and a data frame when there is a picture.
class CWMATag final : public CTagBase
{
public:
    using CTagBase::CTagBase;

    bool read() override;
    bool write() override;
    void exportFrames(ParameterSet& set, std::uint32_t kind) override;
};

} // namespace tamlin
