#pragma once

#include <array>

namespace tamlin {

enum class MediaKind { Audio, Video };
inline constexpr std::array kMediaKinds{MediaKind::Audio, MediaKind::Video};

/// One value for audio and one for video.
template<typename T>
struct PerKind
{
    constexpr T& operator[](MediaKind kind) { return kind == MediaKind::Audio ? audio : video; }
    constexpr const T& operator[](MediaKind kind) const
    {
        return kind == MediaKind::Audio ? audio : video;
    }

    T audio{};
    T video{};
};

} // namespace tamlin
