#include "tamlin/containers/mp4media/mp4mediah263.h"

#include "tamlin/base/fourcc.h"
#include "tamlin/bitstream/h263utils.h"

namespace tamlin {

CMP4MediaBase::VideoInfo CMP4MediaH263::videoInfo()
{
    Bytes bytes;
    if (Frame frame; readWholeSample(bytes, frame) != Result::Ok)
        return {};

    const CH263Utils::Picture picture = CH263Utils::parsePictureHeader(bytes);
    VideoInfo info{picture.width, picture.height};
    if (picture.kind == CH263Utils::Kind::Baseline)
        info.fourCC = TAMLIN_FOURCC_KAVREL_H263;
    else if (picture.kind == CH263Utils::Kind::OptionalModes)
        info.fourCC = TAMLIN_FOURCC_KAVREL_H263_PROFILE_3;
    return info;
}

} // namespace tamlin
