/*
 * Gives FFmpeg's objects owning pointers, turns failed allocations into std::bad_alloc, and maps
 * FFmpeg's result codes to the graph's statuses.
 */
#pragma once

#include "mediagraph/mediatype.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <memory>

namespace mediafilters {

using namespace mediagraph;

/// The graph's unit of time. Every packet and frame is stamped in it.
constexpr AVRational kGraphTimeBase = {1, int(kSecond)};

// FFmpeg's free functions take the address of a pointer and set that pointer to null. The
// deleter's parameter is a local copy whose address can be passed, which a unique_ptr does not
// offer for its own pointer.
template<auto free>
struct FreeByAddress
{
    template<typename T>
    void operator()(T* object) const
    {
        free(&object);
    }
};

using FramePtr = std::unique_ptr<AVFrame, FreeByAddress<av_frame_free>>;
using PacketPtr = std::unique_ptr<AVPacket, FreeByAddress<av_packet_free>>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, FreeByAddress<avcodec_free_context>>;
using CodecParametersPtr =
    std::unique_ptr<AVCodecParameters, FreeByAddress<avcodec_parameters_free>>;

template<typename T>
T* notNull(T* allocated)
{
    if (!allocated)
        throw std::bad_alloc();
    return allocated;
}

inline FramePtr makeFrame()
{
    return FramePtr(notNull(av_frame_alloc()));
}

inline PacketPtr makePacket()
{
    return PacketPtr(notNull(av_packet_alloc()));
}

/// The graph's name for the result of an FFmpeg call.
inline Status statusOf(int result)
{
    switch (result) {
    case AVERROR(ENOMEM):
        return kOutOfMemory;
    case AVERROR(ENOSPC):
    case AVERROR(EDQUOT):
    case AVERROR(EFBIG):
        return kDiskFull;
    case AVERROR_INVALIDDATA:
        return kInvalidFileFormat;
    case AVERROR_EXIT:
        return kAborted;
    default:
        // Some FFmpeg calls return a positive number on success, so only negative results count as
        // failures.
        return result < 0 ? kFailed : kOk;
    }
}

} // namespace mediafilters
