#pragma once

#include "tamlin/dsp/image/pixelconversion.h"
#include "tamlin/process/contentdescription.h"

#include <functional>
#include <optional>

namespace tamlin {

/// How the built-in filter turns one kind of picture into another.
struct VideoRoutine
{
    /// How the bytes of the pictures on one side are laid out.
    struct Layout
    {
        std::size_t rowBytes = 0;
        std::size_t height = 0;
        bool isPlanar = false;
        bool isTight = false; ///< the rows follow each other at once, whatever a pitch says

        std::size_t pitchFor(std::int64_t reportedPitch) const;
        std::size_t sizeFor(std::size_t pitch) const;
    };

    /// Nothing when the filter cannot convert between the two.
    static std::optional<VideoRoutine> choose(const VideoDescription& in,
                                              const VideoDescription& out);

    Layout input;
    Layout output;
    std::function<void(pixels::Input, pixels::Output)> convert;
    bool isPlainCopy = false;
};

} // namespace tamlin
