#pragma once

#include "tamlin/base/fourcc.h"
#include "tamlin/parameters/parameterset.h"
#include "tamlin/process/contentdescription.h"

namespace tamlin {

/// One container type, audio format or video format that a module takes or gives. A property of
/// 0 is left open. A setter that a class does not support throws NotPermittedException.
class IFormatCapability : public ParameterSet
{
public:
    /// KEY::audio, KEY::video or KEY::dataType. With `role`, the role subset that holds the
    /// format, such as KEY::audioIn; KEY::none when it is held by any other set.
    KEY getType(bool role) const;

    virtual void setFormat(FourCC format);
    virtual FourCC getFormat() const = 0;
    virtual void setDuration(std::uint32_t milliseconds);
    virtual std::uint32_t getDuration() const { return 0; }
    virtual void setUnitSize(int bytes);
    virtual int getUnitSize() const { return 0; }
    virtual void setBitrate(int bitrate);
    virtual int getBitrate() const { return 0; }
    virtual void setBitDepth(int bits);
    virtual int getBitDepth() const { return 0; }
    virtual void setCodecName(const char16_t* name);
    /// May be null.
    virtual const char16_t* getCodecName() const { return nullptr; }

    /// Whether `other` fits this format. `differences` receives the properties that do not.
    bool matches(const IFormatCapability& other, KeyPath& differences) const;
    bool matches(const IFormatCapability& other) const;
    /// A further condition of matches().
    virtual bool customMatch(const IFormatCapability&) const { return true; }

protected:
    virtual KEY mediaType() const = 0;
    /// Appends what differs. False when the format itself rules the other out.
    virtual bool compare(const IFormatCapability& other, KeyPath& differences) const = 0;
};

class IAudioFormatCapability : public IFormatCapability
{
public:
    virtual void setChannels(int channels);
    virtual int getChannels() const = 0;
    virtual void setSamplerate(int samplerate);
    virtual int getSamplerate() const = 0;
    virtual void setBlockAlign(int bytes);
    virtual int getBlockAlign() const = 0;

    void assign(const IAudioFormatCapability& source);
    /// Takes the properties that the set holds.
    void setFromParameters(ParameterSet& set);

private:
    KEY mediaType() const final { return KEY::audio; }
    bool compare(const IFormatCapability& other, KeyPath& differences) const final;
};

class IVideoFormatCapability : public IFormatCapability
{
public:
    virtual void setFramerate(int framesPerSecond);
    virtual int getFramerate() const = 0;
    virtual void setWidth(int width);
    virtual int getWidth() const = 0;
    virtual void setHeight(int height);
    virtual int getHeight() const = 0;
    virtual void setPitch(int bytes);
    virtual int getPitch() const = 0;
    virtual void setAspect(int aspect);
    virtual int getAspect() const = 0;

    void assign(const IVideoFormatCapability& source);
    /// Takes the properties that the set holds.
    void setFromParameters(ParameterSet& set);

private:
    KEY mediaType() const final { return KEY::video; }
    bool compare(const IFormatCapability& other, KeyPath& differences) const final;
};

void fillAudioRecord(AudioDescription& record, const IAudioFormatCapability& format);
void fillVideoRecord(VideoDescription& record, const IVideoFormatCapability& format);

} // namespace tamlin
