#pragma once

#include <cstdint>

namespace tamlin {

enum class Mp4Result {
    Ok = 0,
    Error = 1,       ///< a bad argument, missing track data, or a failed read or write
    OutOfMemory = 2, ///< also any failure while opening a file for composing
    NotEnoughData = 3,
    BufferTooSmall = 7,
    CannotSeek = 9,
    CannotOpen = 10,
    InvalidStream = 11,
    NoMoreFrames = 12,
    TimescaleNotSet = 14,
    FinishFailed = 15,
    NoVideo = 16,
    NoAudio = 17,
};

/// One bit for each kind of stream, in a parsed file and in one to compose.
using Mp4TypeFlags = std::uint32_t;

namespace mp4type {

inline constexpr Mp4TypeFlags kMpeg4Video = 0x1;
inline constexpr Mp4TypeFlags kMpeg4Audio = 0x2;
inline constexpr Mp4TypeFlags kH263Profile0 = 0x4;
inline constexpr Mp4TypeFlags kH263Profile3 = 0x8;
inline constexpr Mp4TypeFlags kAmr = 0x10;
inline constexpr Mp4TypeFlags kAmrWideband = 0x20;
inline constexpr Mp4TypeFlags kAvcBaseline = 0x80;
inline constexpr Mp4TypeFlags kAvcMain = 0x100;
inline constexpr Mp4TypeFlags kAvcExtended = 0x200;
inline constexpr Mp4TypeFlags kQcelp = 0x400;
inline constexpr Mp4TypeFlags kEvrc = 0x800;

inline constexpr Mp4TypeFlags kAnyH263 = kH263Profile0 | kH263Profile3;
inline constexpr Mp4TypeFlags kAnyAvc = kAvcBaseline | kAvcMain | kAvcExtended;
inline constexpr Mp4TypeFlags kAnyAmr = kAmr | kAmrWideband;
inline constexpr Mp4TypeFlags kAnyVideo = kMpeg4Video | kAnyH263 | kAnyAvc;
inline constexpr Mp4TypeFlags kAnyAudio = kMpeg4Audio | kAnyAmr | kQcelp | kEvrc;

} // namespace mp4type

/// The numbers in an elementary stream descriptor.
namespace mp4descriptor {

inline constexpr std::uint8_t kStreamTag = 3;
inline constexpr std::uint8_t kDecoderConfigTag = 4;
inline constexpr std::uint8_t kDecoderInfoTag = 5;
inline constexpr std::uint8_t kSyncLayerTag = 6;

inline constexpr std::uint8_t kMpeg4VideoObject = 0x20;
inline constexpr std::uint8_t kMpeg4AudioObject = 0x40;
inline constexpr std::uint8_t kQcelpObject = 0xE1;

inline constexpr std::uint8_t kVisualStream = 4;
inline constexpr std::uint8_t kAudioStream = 5;

} // namespace mp4descriptor
} // namespace tamlin
