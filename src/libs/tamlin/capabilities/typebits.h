#pragma once

#include <cstdint>

/// The flag word of a module or function capability.
namespace tamlin::TypeBit {

inline constexpr std::uint32_t Decomposes = 0x1;
inline constexpr std::uint32_t Filters = 0x2;
inline constexpr std::uint32_t Composes = 0x4;
inline constexpr std::uint32_t HasPairingModules = 0x10;
/// The connection waits until the module asks for it.
inline constexpr std::uint32_t DelayedConnection = 0x20;
inline constexpr std::uint32_t StreamProducer = 0x40;
inline constexpr std::uint32_t InPlace = 0x80;
/// As a consumer it pulls its chunks, and needs no thread of the connection's.
inline constexpr std::uint32_t PullsChunks = 0x100;
inline constexpr std::uint32_t StreamConsumer = 0x400;
inline constexpr std::uint32_t Threaded = 0x4000;
/// It runs the process by itself, through its IChunkStreamer.
inline constexpr std::uint32_t Standalone = 0x8000;
/// Its function's formats hold as announced; it need not be initialised to learn them.
inline constexpr std::uint32_t StaticFormats = 0x100000;
inline constexpr std::uint32_t FixedChunkResources = 0x200000;
/// It is no candidate for content of an unknown type.
inline constexpr std::uint32_t NeedsKnownInput = 0x400000;

inline constexpr std::uint32_t Playback = 0x1000000;
inline constexpr std::uint32_t Convert = 0x2000000;
inline constexpr std::uint32_t SourceAnalyze = 0x4000000;
inline constexpr std::uint32_t SourceInfo = 0x8000000;
inline constexpr std::uint32_t MetaOnly = 0x10000000;
inline constexpr std::uint32_t AllProcessTypes = 0x1F000000;

} // namespace tamlin::TypeBit
