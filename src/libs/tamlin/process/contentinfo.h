#pragma once

#include "tamlin/base/ilogger.h"
#include "tamlin/process/contentdescription.h"
#include "tamlin/process/mediakind.h"

namespace tamlin {

class ParameterSet;

/// Describes the content that goes into a module or comes out of it, in plain fields that can be
/// mirrored into the subset "content-in" or "content-out" of a parameter set.
class ContentInfo : public ContentDescription, public ILogger
{
public:
    enum class Kind { In = 1, Out = 2, WorkingCopy = 3 };

    /// With `ownsSubset` it creates its subset when needed, and removes it in the end.
    explicit ContentInfo(ParameterSet* set = nullptr, Kind kind = Kind::WorkingCopy,
                         bool ownsSubset = false);
    ContentInfo(const ContentInfo&) = delete;
    ContentInfo& operator=(const ContentInfo&) = delete;
    ~ContentInfo() override;

    Kind kind() const { return m_kind; }
    bool has(MediaKind kind) const { return kind == MediaKind::Audio ? hasAudio : hasVideo; }
    FourCC format(MediaKind kind) const
    {
        return kind == MediaKind::Audio ? audio.format : video.format;
    }

    /// Main content is also linked into the set itself, as "audio", "video" and "duration".
    void setMainContent() { m_isMainContent = true; }
    /// Null when there is none.
    ParameterSet* subset();
    void load();
    void publish();

    /// Copies the description, but not the list of video formats.
    void copyFrom(const ContentDescription& other) { ContentDescription::operator=(other); }
    void setAudioFormat(FourCC format, int channels, int samplerate, int averageBytesPerSecond,
                        int blockAlign, int bitsPerSample);

    void addFormat(FourCC format);
    /// Adds the format when the module factory has it registered as a video format.
    bool addFormatIfKnown(FourCC format);
    /// Adds the formats that a set lists as numbers, names or links.
    void loadFormats(ParameterSet& list);
    /// False when the list lacks the format.
    bool setPreferredFormat(FourCC format);

    VideoFormatList videoFormats;

private:
    const char16_t* subsetName() const;
    void loadAudio(ParameterSet& from);
    void loadVideo(ParameterSet& from);
    void publishFormats(ParameterSet& capabilities) const;
    void publishContainer(ParameterSet& to);
    void publishAudio(ParameterSet& to);
    void publishVideo(ParameterSet& to);
    void removeMainLinks();

    ParameterSet* m_set;
    Kind m_kind;
    bool m_ownsSubset;
    bool m_isMainContent = false;
};

} // namespace tamlin
