/*
 * Gives the abstract format interfaces member storage, so that a container type, an audio format
 * or a video format can be created and then filled through setters. StoredFormat is a template
 * over the interface, which lets audio and video share one set of fields while each keeps its own
 * abstract base. The numeric fields start at 0, which means open, so a new audio or video format
 * rules out no value until a setter is called. Their comparison is final in the interfaces; the
 * container class declares its own.
 */
#pragma once

#include "tamlin/capabilities/iformatcapability.h"

namespace tamlin {

/// A container type.
class FormatCapability : public IFormatCapability
{
public:
    // The one setter overridden here. The others, such as setBitrate(), keep the base version,
    // which throws NotPermittedException.
    void setFormat(FourCC value) override { m_format = value; }
    FourCC getFormat() const override { return m_format; }

private:
    KEY mediaType() const override { return KEY::dataType; }
    bool compare(const IFormatCapability& other, KeyPath& differences) const override;

    FourCC m_format = 0;
};

/// Stores the properties that audio and video formats share.
template<typename Interface>
class StoredFormat : public Interface
{
public:
    void setFormat(FourCC value) override { m_format = value; }
    FourCC getFormat() const override { return m_format; }
    void setDuration(std::uint32_t value) override { m_duration = value; }
    std::uint32_t getDuration() const override { return m_duration; }
    void setUnitSize(int value) override { m_unitSize = value; }
    int getUnitSize() const override { return m_unitSize; }
    void setBitrate(int value) override { m_bitrate = value; }
    int getBitrate() const override { return m_bitrate; }
    void setBitDepth(int value) override { m_bitDepth = value; }
    int getBitDepth() const override { return m_bitDepth; }
    // Keeps a copy, so the caller's buffer may go away afterwards. Null removes the name.
    void setCodecName(const char16_t* name) override
    {
        m_codecName = name ? std::optional<std::u16string>(name) : std::nullopt;
    }
    // The pointer leads into the stored string: it holds only until the next setCodecName() or the
    // end of this object.
    const char16_t* getCodecName() const override
    {
        return m_codecName ? m_codecName->c_str() : nullptr;
    }

private:
    FourCC m_format = 0;
    std::uint32_t m_duration = 0;
    int m_unitSize = 0;
    int m_bitrate = 0;
    int m_bitDepth = 0;
    std::optional<std::u16string> m_codecName;
};

/// An audio format that simply stores its properties.
class AudioFormatCapability : public StoredFormat<IAudioFormatCapability>
{
public:
    void setChannels(int value) override { m_channels = value; }
    int getChannels() const override { return m_channels; }
    void setSamplerate(int value) override { m_samplerate = value; }
    int getSamplerate() const override { return m_samplerate; }
    void setBlockAlign(int value) override { m_blockAlign = value; }
    int getBlockAlign() const override { return m_blockAlign; }

private:
    int m_channels = 0;
    int m_samplerate = 0;
    int m_blockAlign = 0;
};

/// A video format that simply stores its properties.
class VideoFormatCapability : public StoredFormat<IVideoFormatCapability>
{
public:
    void setFramerate(int value) override { m_framerate = value; }
    int getFramerate() const override { return m_framerate; }
    void setWidth(int value) override { m_width = value; }
    int getWidth() const override { return m_width; }
    void setHeight(int value) override { m_height = value; }
    int getHeight() const override { return m_height; }
    void setPitch(int value) override { m_pitch = value; }
    int getPitch() const override { return m_pitch; }
    void setAspect(int value) override { m_aspect = value; }
    int getAspect() const override { return m_aspect; }

private:
    int m_framerate = 0;
    int m_width = 0;
    int m_height = 0;
    int m_pitch = 0;
    int m_aspect = 0;
};

} // namespace tamlin
