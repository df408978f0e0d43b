#pragma once

#include "mediagraph/status.h"
#include "platform/export.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <variant>

namespace platform {
class IVideoSurface;
}

// What a filter may offer beyond its pins. Callers ask with dynamic_cast.

namespace mediagraph {

/// Asked from time to time during a slow call; true gives the call up. May be empty.
using CancelCheck = std::function<bool()>;

class KAVREL_EXPORT IFileSourceFilter
{
public:
    virtual ~IFileSourceFilter() = default;
    /// Opens a local file and makes one output pin for each stream that it shows.
    virtual Status Load(const std::filesystem::path& file, const CancelCheck& isCancelled) = 0;
};

class KAVREL_EXPORT IFileSinkFilter
{
public:
    virtual ~IFileSinkFilter() = default;
    /// Creates the file, or empties it.
    virtual Status SetFileName(const std::filesystem::path& file) = 0;
};

using PropertyValue = std::variant<bool, std::uint8_t, std::int32_t, std::uint32_t, float>;

class KAVREL_EXPORT IPropertyBag
{
public:
    virtual ~IPropertyBag() = default;
    /// kInvalidArgument for a name that the filter does not know.
    virtual Status Write(std::string_view name, const PropertyValue& value) = 0;
};

namespace seeking {
constexpr std::uint32_t kCanSeekAbsolute = 0x1;
constexpr std::uint32_t kCanGetCurrentPosition = 0x8;
constexpr std::uint32_t kCanGetDuration = 0x20;
constexpr std::uint32_t kSource = 0x100;
} // namespace seeking

/// Offered by sources, which seek, and by writers, which tell how far they have come.
class KAVREL_EXPORT IMediaSeeking
{
public:
    virtual ~IMediaSeeking() = default;
    virtual std::uint32_t GetCapabilities() const = 0;
    virtual std::optional<Time> GetDuration() const { return std::nullopt; }
    virtual std::optional<Time> GetCurrentPosition() const { return std::nullopt; }
    virtual Status SetPositions(Time /*position*/) { return kNotImplemented; }
    /// Nothing at or after this position is kept; 0 for no limit.
    virtual Status SetStopPosition(Time /*position*/) { return kNotImplemented; }
};

/// A source whose samples are made elsewhere and pushed into the graph.
class KAVREL_EXPORT IAMPushSource
{
public:
    static constexpr std::uint32_t kNotLive = 2;

    virtual ~IAMPushSource() = default;
    virtual Time GetLatency() const = 0;
    virtual std::uint32_t GetPushSourceFlags() const = 0;
    virtual void SetStreamOffset(Time offset) = 0;
    virtual Time GetStreamOffset() const = 0;
};

class KAVREL_EXPORT IBasicAudio
{
public:
    static constexpr int kSilence = -10000;

    virtual ~IBasicAudio() = default;
    /// In hundredths of a decibel, from kSilence to 0.
    virtual void put_Volume(int volume) = 0;
};

class KAVREL_EXPORT IVideoWindow
{
public:
    virtual ~IVideoWindow() = default;
    /// The surface that gets the frames, or null. The previous one is not used after the call.
    virtual void put_Owner(platform::IVideoSurface* surface) = 0;
};

} // namespace mediagraph
