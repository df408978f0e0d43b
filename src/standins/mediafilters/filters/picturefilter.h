#pragma once

#include "mediafilters/av/scaler.h"
#include "mediafilters/filters/streamfilter.h"

namespace mediafilters {

/// The picture in a sample of the raw type `type`, without a copy of its pixels, and with the
/// sample's start as its time. Null when the sample is too short.
FramePtr pictureOf(const SamplePtr& sample, const MediaType& type);

/// A transform whose output is raw video of its input's size.
///
/// Another stock filter gets each picture by reference and as it is, whatever subtype was agreed;
/// only a filter from elsewhere gets the agreed bytes.
class PictureFilter : public TransformFilter
{
protected:
    PictureFilter(const Guid& classId, std::vector<Guid> subtypes);

    Status deliverPicture(FramePtr frame, Time start, Time end, std::stop_token stop);

private:
    std::vector<MediaType> outputTypes() const override;
    AllocatorProperties outputBuffers() const override;

    std::vector<Guid> m_subtypes;
    Scaler m_scaler;
};

} // namespace mediafilters
