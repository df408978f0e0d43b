#include "mediafilters/filters/colourconverter.h"

namespace mediafilters {

ColourConverter::ColourConverter(const Guid& classId)
    : PictureFilter(classId, {subtypes::kRgb24, subtypes::kYuy2})
{}

bool ColourConverter::accepts(const MediaType& type) const
{
    return PictureFormat::of(type).has_value();
}

Status ColourConverter::process(const SamplePtr& sample, std::stop_token stop)
{
    FramePtr frame = pictureOf(sample, inputType());
    if (!frame)
        return kInvalidMediaType;
    return deliverPicture(std::move(frame), sample->start.value_or(0), sample->stop, stop);
}

} // namespace mediafilters
