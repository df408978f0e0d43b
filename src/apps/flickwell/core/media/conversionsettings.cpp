/*
 * Chooses the picture size, rates and audio layout of a conversion. chooseConversionSettings()
 * loads the preset of the quality level, then narrows it by the source and the phone's
 * capabilities, with pictureSize() doing so for the picture. The settings are read anew at each
 * call.
 */
#include "flickwell/core/media/conversionsettings.h"

#include "flickwell/core/base/product.h"
#include "phone/api/devices.h"

namespace flickwell {
namespace {

// A kilobit differs between video and audio: a rate of 64 becomes 65536 bit/s for video but 64000
// for audio.
constexpr int kVideoKilobit = 1024;
constexpr int kAudioKilobit = 1000;
/// Keeps a stored or configured rate, times a kilobit, within an int.
constexpr int kLargestKilobits = 1'000'000;
constexpr int kDefaultSampleRate = 48000;
constexpr int kStereo = 2;
constexpr int kMacroblock = 16;

constexpr QSize kBasicPhoneSize(176, 144);
constexpr QSize kSmartPhoneSize(320, 240);
constexpr std::uint32_t kFirstWideScreenDetail = 500;

struct Preset
{
    int frameRate = 15;
    int videoKilobits = 0;
    /// Empty for no limit.
    QSize size{0, 0};
    bool audio = true;
    int audioKilobits = 128;
};

Preset loadPreset(int quality)
{
    Preset preset{.videoKilobits = Kavrel_API::Phone_VideoCapabilities::preset(quality).bitrate};
    const platform::Settings settings = productSettings();
    if (!settings.value("Settings/AdvSettings", false).toBool())
        return preset;

    const QString prefix = quality == QualityHigh     ? "Settings/High"
                           : quality == QualityMedium ? "Settings/Medium"
                                                      : "Settings/Low";
    const auto number = [&](const char* name, int fallback) {
        return settings.value(prefix + name, fallback).toInt();
    };
    // The values follow the order of Preset's fields; several are ints, so a swapped pair would
    // still compile. A missing width or height gives 0, which means no limit.
    return {number("FPS", preset.frameRate), number("VideoBitrate", preset.videoKilobits),
            QSize(number("Width", 0), number("Height", 0)),
            settings.value(prefix + "Audio", preset.audio).toBool(),
            number("AudioBitrate", preset.audioKilobits)};
}

/// A picture that is too large in one direction takes the limit's size in both.
QSize limited(QSize size, QSize limit)
{
    // 1280x720 against a limit of 640x480 gives 640x480, while 320x240 stays as it is.
    const bool fits = size.width() <= limit.width() && size.height() <= limit.height();
    return fits || limit.isEmpty() ? size : limit;
}

// The device types with a fixed size override both limits. Rounding down to multiples of 16 comes
// last: 1920x1080 without limits becomes 1920x1072.
QSize pictureSize(QSize source, const Preset& preset, const ConversionTarget& target)
{
    const QSize phoneLimit(target.capabilities.width, target.capabilities.height);
    QSize size = limited(limited(source, preset.size), phoneLimit);
    if (target.deviceType == phone::kDeviceTypeBasic)
        size = kBasicPhoneSize;
    else if (target.deviceType == phone::kDeviceTypeSmart
             && target.deviceTypeDetail >= kFirstWideScreenDetail)
        size = kSmartPhoneSize;
    return {size.width() / kMacroblock * kMacroblock, size.height() / kMacroblock * kMacroblock};
}

} // namespace

ConversionSettings chooseConversionSettings(const SourceInfo& source,
                                            const ConversionTarget& target)
{
    const Preset preset = loadPreset(target.quality);
    // The lower bitrate wins before the clamp below; its upper end, 1,000,000 times 1024, is
    // 1,024,000,000 and still fits an int.
    const int videoKilobits = std::min(preset.videoKilobits, target.capabilities.bitrate);
    // A source of 10 frames per second stays at 10 under a preset of 15, and six channels become
    // two.
    return {
        .size = pictureSize(source.size, preset, target),
        .frameRate =
            source.frameRate > 0 ? std::min(preset.frameRate, source.frameRate) : preset.frameRate,
        .videoBitrate = std::clamp(videoKilobits, 0, kLargestKilobits) * kVideoKilobit,
        .audioBitrate = std::clamp(preset.audioKilobits, 0, kLargestKilobits) * kAudioKilobit,
        .sampleRate = source.sampleRate != 0 ? source.sampleRate : kDefaultSampleRate,
        .channels = preset.audio ? std::min(source.channels, kStereo) : 0,
    };
}

} // namespace flickwell
