#pragma once

#include "tamlin/capabilities/iformatcapability.h"
#include "tamlin/graph/graphutilities.h"

// Format capabilities whose properties live in a media type of the graph.

namespace tamlin {

/// What the audio and the video capability store.
struct AMMediatype_FormatCapability
{
    /// With nothing set but an empty format block.
    static AMMediatype_FormatCapability blank(MediaKind kind);
    /// Null for a capability of any other class.
    static const AMMediatype_FormatCapability* of(const IFormatCapability& format);

    const mg::MediaType& mediaType() const { return type; }
    const Guid& subtype() const { return type.subtype; }
    void setMajorType(const Guid& value) { type.majorType = value; }
    void setSubtype(const Guid& value) { type.subtype = value; }
    /// Copies the whole type, its format block too.
    void setMediaType(const mg::MediaType& value) { type = value; }

    MediaKind kind = MediaKind::Audio;
    mg::MediaType type;
    std::uint32_t duration = 0;
    std::u16string name = u"NA";
};

/// The operations that both kinds have.
template<typename Interface>
class MediaTypeFormat : public Interface, public AMMediatype_FormatCapability
{
public:
    void setFormat(FourCC value) override { m_format = value; }
    FourCC getFormat() const override { return m_format; }
    void setDuration(std::uint32_t value) override { duration = value; }
    std::uint32_t getDuration() const override { return duration; }
    void setUnitSize(int value) override { type.sampleSize = std::uint32_t(value); }
    int getUnitSize() const override { return int(type.sampleSize); }
    void setCodecName(const char16_t* value) override { name = textOrEmpty(value); }
    const char16_t* getCodecName() const override { return name.c_str(); }

    bool customMatch(const IFormatCapability& other) const override
    {
        const AMMediatype_FormatCapability* stored = of(other);
        return !stored || type.isCompatibleWith(stored->type);
    }

protected:
    MediaTypeFormat(AMMediatype_FormatCapability stored, FourCC format)
        : AMMediatype_FormatCapability(std::move(stored))
        , m_format(format)
    {}

private:
    FourCC m_format;
};

/// Without a wave format block its own setters do nothing and its getters give 0.
class AMMediatype_AudioFormatCapability : public MediaTypeFormat<IAudioFormatCapability>
{
public:
    explicit AMMediatype_AudioFormatCapability(AMMediatype_FormatCapability stored);

    /// In bits per second, like every bit rate of the engine.
    void setBitrate(int value) override;
    int getBitrate() const override;
    void setBitDepth(int value) override;
    int getBitDepth() const override;
    void setChannels(int value) override;
    int getChannels() const override;
    void setSamplerate(int value) override;
    int getSamplerate() const override;
    void setBlockAlign(int value) override;
    int getBlockAlign() const override;
};

/// Without a known video format block its own setters do nothing and its getters give 0.
class AMMediatype_VideoFormatCapability : public MediaTypeFormat<IVideoFormatCapability>
{
public:
    explicit AMMediatype_VideoFormatCapability(AMMediatype_FormatCapability stored);

    void setBitrate(int value) override;
    int getBitrate() const override;
    void setBitDepth(int value) override;
    int getBitDepth() const override;
    void setFramerate(int value) override;
    int getFramerate() const override;
    void setWidth(int value) override;
    int getWidth() const override;
    void setHeight(int value) override;
    int getHeight() const override;
    void setPitch(int) override {}
    int getPitch() const override { return 0; }
    void setAspect(int) override {}
    int getAspect() const override;
};

/// The pin's current type; nothing unless that is audio or video.
std::optional<AMMediatype_FormatCapability> formatFromPin(const mg::CBasePin& pin);
/// Every audio and video type that the pin proposes.
std::vector<AMMediatype_FormatCapability> formatsFromPin(const mg::CBasePin& pin);

} // namespace tamlin
