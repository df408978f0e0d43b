#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace flickwell::Kavrel_API {

enum ResultSource { SourceConnectivity = 1, SourceMediaEngine = 2, SourceMediaApp = 3 };

/// The codes of SourceMediaApp: what an engine's error or warning means to the user.
enum MediaCode {
    MediaNoVideoCodecToConvert = 1,
    MediaNoVideoCodecToPlay = 2,
    MediaNoAudioCodecToConvert = 3,
    MediaNoAudioCodecToPlay = 4,
    MediaSeveralAudioTracks = 5,
    MediaSeveralVideoTracks = 6,
    MediaFileUnreadable = 7,
    MediaFileTypeUnsupported = 8,
    MediaOutOfMemory = 9,
    MediaFileInUse = 10,
    MediaAlreadyOptimized = 11,
    MediaSoundDeviceFailed = 12,
    MediaOutputUnwritable = 14,
    MediaInternalError = 15,
    MediaCodecUnsupported = 16,
};

// The codes of SourceMediaEngine for an engine unit that could not be made.
inline constexpr std::int32_t kPlayerNotCreated = 0x40000000;
inline constexpr std::int32_t kConverterNotCreated = 0x40000001;

struct ResultTextEntry
{
    /// Translated. May hold "%1" for a file's name.
    QString userText;
    /// For the log.
    QString developerText;
};

std::optional<ResultTextEntry> resultText(ResultSource source, std::int32_t code);

} // namespace flickwell::Kavrel_API
