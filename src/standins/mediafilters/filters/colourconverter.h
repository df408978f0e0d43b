#pragma once

#include "mediafilters/filters/picturefilter.h"

namespace mediafilters {

/// Converts between RGB24 and YUY2.
class ColourConverter : public PictureFilter
{
public:
    explicit ColourConverter(const Guid& classId);

private:
    bool accepts(const MediaType& type) const override;
    Status process(const SamplePtr& sample, std::stop_token stop) override;
};

} // namespace mediafilters
