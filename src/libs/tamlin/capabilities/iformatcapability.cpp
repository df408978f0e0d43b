/*
 * Compares, copies and loads audio and video formats by walking tables of properties. A row ties
 * together the key that reports a difference, the key in a parameter set, the getter and the
 * setter. matches() is the public way into the comparison: it clears the result, calls the virtual
 * compare() and then customMatch(), and succeeds when no difference was noted. The throwing
 * setters are defaults for classes that do not support a property, and the fill functions at the
 * end copy a format into a description record.
 */
#include "tamlin/capabilities/iformatcapability.h"

#include "tamlin/base/exception.h"

#include <span>

namespace tamlin {
namespace {

using Audio = IAudioFormatCapability;
using Video = IVideoFormatCapability;

// A new row takes effect in comparing, copying and loading at once. The format code, duration and
// codec name have no row: the code is handled separately in all three, while the other two are
// copied but neither compared nor loaded.
template<typename Format>
struct Property
{
    KEY difference; ///< its name among the differences of two formats
    KEY parameter;  ///< its name in a parameter set
    int (Format::*get)() const;
    void (Format::*set)(int);
};

// In the order in which differences are reported.

const Property<Audio> kAudioProperties[] = {
    {KEY::audioBitrate, KEY::bitrate, &Audio::getBitrate, &Audio::setBitrate},
    {KEY::audioChannels, KEY::channels, &Audio::getChannels, &Audio::setChannels},
    {KEY::audioSamplerate, KEY::samplerate, &Audio::getSamplerate, &Audio::setSamplerate},
    {KEY::audioBlockAlign, KEY::block, &Audio::getBlockAlign, &Audio::setBlockAlign},
    {KEY::audioSampleDepth, KEY::bpp, &Audio::getBitDepth, &Audio::setBitDepth},
    {KEY::audioUnitSize, KEY::unitsize, &Audio::getUnitSize, &Audio::setUnitSize},
};

// Parameter names such as KEY::bpp and KEY::unitsize also stand in the audio table, but the
// difference names are separate, so a reported difference shows which medium it came from.
const Property<Video> kVideoProperties[] = {
    {KEY::videoBitrate, KEY::bitrate, &Video::getBitrate, &Video::setBitrate},
    {KEY::videoBpp, KEY::bpp, &Video::getBitDepth, &Video::setBitDepth},
    {KEY::videoFramerate, KEY::framerate, &Video::getFramerate, &Video::setFramerate},
    {KEY::videoHeight, KEY::height, &Video::getHeight, &Video::setHeight},
    {KEY::videoWidth, KEY::width, &Video::getWidth, &Video::setWidth},
    {KEY::videoPitch, KEY::pitch, &Video::getPitch, &Video::setPitch},
    {KEY::videoUnitSize, KEY::unitsize, &Video::getUnitSize, &Video::setUnitSize},
    {KEY::videoAspect, KEY::aspect, &Video::getAspect, &Video::setAspect},
};

[[noreturn]] void refuse()
{
    throw NotPermittedException("Not implemented!");
}

// An open value on either side agrees with everything: 48000 against 0 is no conflict, 48000
// against 44100 is one. The wide type lets format codes and int properties share this test.
bool conflict(std::int64_t one, std::int64_t other)
{
    return one != 0 && other != 0 && one != other;
}

// The result tells only whether both are of the same medium. It is true even when properties
// differ, so the caller must also look at `differences`.
template<typename Format>
bool compareFormats(const Format& own, const IFormatCapability& otherFormat, KEY formatDifference,
                    std::span<const Property<Format>> properties, KeyPath& differences)
{
    const auto* other = dynamic_cast<const Format*>(&otherFormat);
    if (!other)
        return false;
    // The search goes on after a conflict, so that the caller gets the full list and not just the
    // first difference.
    if (conflict(own.getFormat(), other->getFormat()))
        differences.append(formatDifference);
    for (const Property<Format>& property : properties) {
        if (conflict((own.*property.get)(), (other->*property.get)()))
            differences.append(property.difference);
    }
    return true;
}

// Calls each setter, even for a value of 0, so open properties overwrite set ones. The target must
// support all of them: a setter that throws leaves the earlier properties already copied.
template<typename Format>
void copyProperties(Format& to, const Format& from, std::span<const Property<Format>> properties)
{
    to.setFormat(from.getFormat());
    to.setDuration(from.getDuration());
    to.setCodecName(from.getCodecName());
    for (const Property<Format>& property : properties)
        (to.*property.set)((from.*property.get)());
}

template<typename Format>
void readProperties(Format& to, ParameterSet& set, std::span<const Property<Format>> properties)
{
    if (set.contains(KEY::format))
        to.setFormat(static_cast<FourCC>(set.getInteger(KEY::format)));
    // A property that the set lacks keeps its present value, while one held as 0 makes it open
    // again.
    for (const Property<Format>& property : properties) {
        if (set.contains(property.parameter))
            (to.*property.set)(set.getInteger(property.parameter));
    }
}

} // namespace

KEY IFormatCapability::getType(bool role) const
{
    const ParameterSet* holder = role ? parent() : nullptr;
    // A format that no set holds yields its medium even when the role was asked for, for example
    // KEY::audio and not KEY::none.
    if (!holder)
        return mediaType();

    // The role is the last key of the holding set. An audio format under KEY::audioIn gives
    // KEY::audioIn; the same format under KEY::videoIn gives KEY::none, because the name must also
    // suit the medium.
    const KEY name = holder->key().key();
    switch (mediaType()) {
    case KEY::audio:
        return name == KEY::audioIn || name == KEY::audioOut ? name : KEY::none;
    case KEY::video:
        return name == KEY::videoIn || name == KEY::videoOut ? name : KEY::none;
    default:
        return name == KEY::dataTypeIn || name == KEY::dataTypeOut ? name : KEY::none;
    }
}

bool IFormatCapability::matches(const IFormatCapability& other, KeyPath& differences) const
{
    // Drops what an earlier call left in the caller's path; otherwise old entries would make this
    // match fail.
    differences = {};
    // customMatch() runs only after compare() has accepted the other format, so for audio and
    // video it can count on both having the same interface. It is also called when properties
    // already differ. Formats with 48000 and 44100 samples but equal channels leave just
    // KEY::audioSamplerate, and the result is false.
    if (!compare(other, differences))
        differences.append(KEY::format);
    else if (!customMatch(other))
        differences.append(u"CUSTOM");
    return differences.empty();
}

bool IFormatCapability::matches(const IFormatCapability& other) const
{
    KeyPath differences;
    return matches(other, differences);
}

void IFormatCapability::setFormat(FourCC)
{
    refuse();
}

void IFormatCapability::setDuration(std::uint32_t)
{
    refuse();
}

void IFormatCapability::setUnitSize(int)
{
    refuse();
}

void IFormatCapability::setBitrate(int)
{
    refuse();
}

void IFormatCapability::setBitDepth(int)
{
    refuse();
}

void IFormatCapability::setCodecName(const char16_t*)
{
    refuse();
}

void IAudioFormatCapability::setChannels(int)
{
    refuse();
}

void IAudioFormatCapability::setSamplerate(int)
{
    refuse();
}

void IAudioFormatCapability::setBlockAlign(int)
{
    refuse();
}

void IAudioFormatCapability::assign(const IAudioFormatCapability& source)
{
    // Only the properties are copied, not other elements that the source holds as a parameter set.
    // Naming the type argument lets the array convert to a span, which template deduction would
    // not do.
    copyProperties<Audio>(*this, source, kAudioProperties);
}

void IAudioFormatCapability::setFromParameters(ParameterSet& set)
{
    // Changes only what the set contains, so it can be laid over a format that is already filled.
    readProperties<Audio>(*this, set, kAudioProperties);
}

bool IAudioFormatCapability::compare(const IFormatCapability& other, KeyPath& differences) const
{
    return compareFormats<Audio>(*this, other, KEY::audioFormat, kAudioProperties, differences);
}

void IVideoFormatCapability::setFramerate(int)
{
    refuse();
}

void IVideoFormatCapability::setWidth(int)
{
    refuse();
}

void IVideoFormatCapability::setHeight(int)
{
    refuse();
}

void IVideoFormatCapability::setPitch(int)
{
    refuse();
}

void IVideoFormatCapability::setAspect(int)
{
    refuse();
}

void IVideoFormatCapability::assign(const IVideoFormatCapability& source)
{
    copyProperties<Video>(*this, source, kVideoProperties);
}

void IVideoFormatCapability::setFromParameters(ParameterSet& set)
{
    readProperties<Video>(*this, set, kVideoProperties);
}

bool IVideoFormatCapability::compare(const IFormatCapability& other, KeyPath& differences) const
{
    return compareFormats<Video>(*this, other, KEY::videoFormat, kVideoProperties, differences);
}

// Each numeric field is overwritten, with 0 where the format is open, so values set in the record
// beforehand do not survive.
void fillAudioRecord(AudioDescription& record, const IAudioFormatCapability& format)
{
    record.format = format.getFormat();
    record.duration = format.getDuration();
    record.unitSize = format.getUnitSize();
    record.bitrate = format.getBitrate();
    record.averageBytesPerSecond = format.getBitrate();
    record.channels = format.getChannels();
    record.samplerate = format.getSamplerate();
    record.blockAlign = format.getBlockAlign();
    record.bitsPerSample = format.getBitDepth();
    // Without a codec name the record keeps the one it has, which matters when a record is used
    // again.
    if (format.getCodecName())
        record.codecName = format.getCodecName();
}

void fillVideoRecord(VideoDescription& record, const IVideoFormatCapability& format)
{
    record.format = format.getFormat();
    record.duration = format.getDuration();
    record.unitSize = format.getUnitSize();
    record.bitrate = format.getBitrate();
    // The shared bit depth goes to bits per pixel here, and to bits per sample in the audio
    // record.
    record.bitsPerPixel = format.getBitDepth();
    record.framerate = format.getFramerate();
    record.width = format.getWidth();
    record.height = format.getHeight();
    record.pitch = format.getPitch();
    record.aspect = format.getAspect();
    if (format.getCodecName())
        record.codecName = format.getCodecName();
}

} // namespace tamlin
