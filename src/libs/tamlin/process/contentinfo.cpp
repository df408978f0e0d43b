/*
 * Mirrors the plain fields of a content description into a parameter set and back. Both load() and
 * publish() take the parameter lock, get their branch of the tree from subset() and do nothing
 * when there is none. The same field tables drive both directions, so a number added to a table is
 * read and written alike. The list of video formats must be filled before a preferred one can be
 * chosen, which fixes the order in load(). Main content also gets links at the top of the set,
 * which publish() renews and the destructor removes.
 */
#include "tamlin/process/contentinfo.h"

#include "tamlin/base/exception.h"
#include "tamlin/process/modulefactory.h"

#include <algorithm>
#include <limits>

namespace tamlin {
namespace {

constexpr const char16_t* kTopDown = u"top-down";

/// A number of a description, and its name in the tree.
template<typename Description>
struct Field
{
    KEY key;
    std::int32_t Description::*member;
};

constexpr Field<AudioDescription> kAudioFields[] = {
    {KEY::unitsize, &AudioDescription::unitSize}, {KEY::samplerate, &AudioDescription::samplerate},
    {KEY::channels, &AudioDescription::channels}, {KEY::block, &AudioDescription::blockAlign},
    {KEY::bitrate, &AudioDescription::bitrate},
};

constexpr Field<VideoDescription> kVideoFields[] = {
    {KEY::unitsize, &VideoDescription::unitSize}, {KEY::framerate, &VideoDescription::framerate},
    {KEY::bitrate, &VideoDescription::bitrate},   {KEY::width, &VideoDescription::width},
    {KEY::height, &VideoDescription::height},     {KEY::pitch, &VideoDescription::pitch},
    {KEY::bpp, &VideoDescription::bitsPerPixel},  {KEY::aspect, &VideoDescription::aspect},
};

// Every member in the table is overwritten, so values set earlier do not survive a load.
void loadFields(auto& description, const auto& fields, ParameterSet& from)
{
    for (const auto& field : fields)
        description.*field.member = from.getInteger(field.key);
    description.format = static_cast<FourCC>(from.getInteger(KEY::format));
}

// The codec name and the custom data go out only; loadFields() does not read them back.
void publishFields(const auto& description, const auto& fields, ParameterSet& to)
{
    for (const auto& field : fields)
        to.addInteger(field.key, description.*field.member);
    to.addParameter(KEY::format, ParameterElement(description.format));
    to.addParameter(KEY::codec, ParameterElement(description.codecName));
    if (const auto& data = description.customData; !data.empty()) {
        const auto* bytes = reinterpret_cast<const char*>(data.data());
        to.addParameter(KEY::customData, ParameterElement(bytes, static_cast<int>(data.size())));
    }
}

// Gives the first registered format with exactly this name, or 0, which loadFormats() takes as
// nothing to add.
FourCC videoFormatNamed(std::u16string_view name)
{
    ModuleFactory& factory = ModuleFactory::instance();
    for (const FourCC format : factory.videoFormats()) {
        if (factory.fourccName(format) == name)
            return format;
    }
    return 0;
}

bool isRegisteredVideoFormat(FourCC format)
{
    return ModuleFactory::instance().lookupFourCC(format).formatClass
           == ModuleFactory::FormatClass::Video;
}

} // namespace

// The set is not owned and must outlive this object when the destructor has a subset or links to
// remove.
ContentInfo::ContentInfo(ParameterSet* set, Kind kind, bool ownsSubset)
    : ILogger("ContentInfo")
    , m_set(set)
    , m_kind(kind)
    , m_ownsSubset(ownsSubset)
{}

ContentInfo::~ContentInfo()
{
    if (!m_set)
        return;
    // A working copy is left out because subsetName() would give it the name of the outgoing
    // content, and another object's subset would be removed.
    if (m_ownsSubset && m_kind != Kind::WorkingCopy)
        m_set->removeParameter(subsetName());
    if (m_isMainContent)
        removeMainLinks();
}

const char16_t* ContentInfo::subsetName() const
{
    // Every kind but In gets the outgoing name, so callers have to rule out a working copy first.
    return ParameterElement::getGlobalKeyStr(m_kind == Kind::In ? KEY::contentIn : KEY::contentOut);
}

ParameterSet* ContentInfo::subset()
{
    // This test comes first, so that a working copy without a set can call load() and publish()
    // without effect. With a set it throws.
    if (!m_set)
        return nullptr;
    if (m_kind == Kind::WorkingCopy)
        throw FatalException("ContentInfo: wrong content-info type for parameterset");
    // Only an owner creates the branch, with its capabilities; others have to find it there
    // already.
    if (m_ownsSubset)
        m_set->ensureSubset(subsetName()).ensureSubset(KEY::capabilities);
    return m_set->findSubset(subsetName());
}

void ContentInfo::removeMainLinks()
{
    for (const KEY key : {KEY::video, KEY::audio, KEY::duration, KEY::container})
        m_set->removeParameter(key);
}

void ContentInfo::load()
{
    const auto guard = ParameterSet::lock();
    ParameterSet* content = subset();
    if (!content)
        return;

    // The formats come before the video part, because setPreferredFormat() refuses a format that
    // is not listed yet. They are added to those already known.
    if (ParameterSet* list = content->findSubset(u"capabilities.videoFormats"))
        loadFormats(*list);
    videoFormats.scalable = content->getInteger(u"capabilities.video.scalable") != 0;
    videoFormats.formatChanges = content->getInteger(u"capabilities.video.formatchanges") != 0;

    if (ParameterSet* from = content->findSubset(KEY::container)) {
        container.type = static_cast<FourCC>(from->getInteger(KEY::type));
        container.duration = static_cast<std::uint32_t>(from->getInteger(KEY::duration));
        container.size = from->getInteger(KEY::size);
        // These flags can still be overruled below: an audio or video subset sets its flag to true
        // even if the container said 0.
        hasAudio = from->getInteger(KEY::audio) != 0;
        hasVideo = from->getInteger(KEY::video) != 0;
    }
    if (ParameterSet* from = content->findSubset(KEY::video))
        loadVideo(*from);
    if (ParameterSet* from = content->findSubset(KEY::audio))
        loadAudio(*from);
}

void ContentInfo::loadAudio(ParameterSet& from)
{
    hasAudio = true;
    loadFields(audio, kAudioFields, from);
    audio.vbr = from.getInteger(KEY::vbr) != 0;
    // Derived, as the tree has no entry for it in the table: a block of 4 bytes with 2 channels
    // gives 16 bits. Without channels the old value stays, and nothing is divided by zero.
    if (audio.channels > 0)
        audio.bitsPerSample = static_cast<std::uint16_t>(audio.blockAlign) * 8 / audio.channels;
}

void ContentInfo::loadVideo(ParameterSet& from)
{
    hasVideo = true;
    loadFields(video, kVideoFields, from);
    // Whatever its value: the graph's formats never set the flag, and their rows are top-down.
    video.topDown = from.contains(kTopDown);
    // The result is ignored: if the list lacks the format, the earlier preference stays.
    setPreferredFormat(video.format);
}

void ContentInfo::publish()
{
    const auto guard = ParameterSet::lock();
    ParameterSet* content = subset();
    if (!content)
        return;

    publishFormats(content->ensureSubset(KEY::capabilities));
    // The links are taken away first and set again only for the parts that exist now, so none
    // stays for a kind that the content no longer has.
    if (m_isMainContent)
        removeMainLinks();
    // The subsets are refilled rather than replaced, so that they keep their observers.
    publishContainer(content->ensureSubset(KEY::container));
    if (hasAudio)
        publishAudio(content->ensureSubset(KEY::audio));
    if (hasVideo)
        publishVideo(content->ensureSubset(KEY::video));
}

void ContentInfo::publishFormats(ParameterSet& capabilities) const
{
    // Without formats the capabilities stay as they are.
    if (videoFormats.formats.empty())
        return;
    ParameterSet& list = capabilities.createSubset(KEY::videoFormats);
    for (const FourCC format : videoFormats.formats) {
        // Formats go out by name, and one that the factory has no name for is left out.
        if (const std::u16string name = ModuleFactory::instance().fourccName(format); !name.empty())
            list.addListElement(ParameterElement(name));
    }
    ParameterSet& options = capabilities.createSubset(KEY::video);
    options.addInteger(KEY::scalable, videoFormats.scalable);
    options.addInteger(KEY::formatchanges, videoFormats.formatChanges);
}

void ContentInfo::publishContainer(ParameterSet& to)
{
    // A container without its own duration gets that of the longer part: audio of 61000 and video
    // of 60500 give 61000.
    const std::uint32_t duration =
        container.duration != 0 ? container.duration : std::max(audio.duration, video.duration);
    const std::int64_t largestSize = std::numeric_limits<std::int32_t>::max();
    to.addParameter(KEY::type, ParameterElement(container.type));
    to.addParameter(KEY::duration, ParameterElement(duration));
    // The entry is a 32-bit integer, so a size of 3000000000 is published as 2147483647 instead of
    // turning negative in the cast.
    to.addInteger(KEY::size, static_cast<std::int32_t>(std::min(container.size, largestSize)));
    to.addInteger(KEY::bitrate, container.bitrate);
    to.addInteger(KEY::audio, hasAudio);
    to.addInteger(KEY::video, hasVideo);
    if (m_isMainContent) {
        m_set->addSymlink(to.key(), KEY::container);
        m_set->addSymlink(to.keyPathOf(KEY::duration), KEY::duration);
    }
}

void ContentInfo::publishAudio(ParameterSet& to)
{
    publishFields(audio, kAudioFields, to);
    to.addInteger(KEY::vbr, audio.vbr);
    // publishFields() must have run before, since the relation is attached to the format entry
    // that it adds.
    if (const ParameterSet* formats = m_set->findSubset(u"capabilities.audioFormats"))
        to.getParameter(KEY::format)
            ->setRelation(formats->key().c_str(), ParameterElement::ENUM_RELATION);

    if (m_isMainContent) {
        m_set->addSymlink(to.key(), KEY::audio);
        return;
    }
    // Only content that is not the main one gets here, and it needs the metadata subset for its
    // links.
    ParameterSet& metadata =
        m_set->requireSubset(KEY::metadata, "KavrelSource: ParameterSet Get 'metadata'");
    for (const KEY key : {KEY::bitrate, KEY::samplerate})
        metadata.addSymlink(to.keyPathOf(key), key);
}

void ContentInfo::publishVideo(ParameterSet& to)
{
    publishFields(video, kVideoFields, to);
    to.addInteger(kTopDown, video.topDown);
    to.addSymlink({}, KEY::resolution, u"Video Resolution", u"destination.module.resolution",
                  ParameterElement::ENUM_RELATION)
        .addFlags(ParameterElement::INACTIVE);
    if (m_isMainContent)
        m_set->addSymlink(to.key(), KEY::video);
}

// This does not set `hasAudio`, without which publish() writes no audio part; the caller has to
// set it.
void ContentInfo::setAudioFormat(FourCC format, int channels, int samplerate,
                                 int averageBytesPerSecond, int blockAlign, int bitsPerSample)
{
    audio.format = format;
    audio.channels = channels;
    audio.samplerate = samplerate;
    audio.averageBytesPerSecond = averageBytesPerSecond;
    audio.blockAlign = blockAlign;
    audio.bitsPerSample = bitsPerSample;
}

// Keeps the list free of duplicates and in the order of first adding.
void ContentInfo::addFormat(FourCC format)
{
    if (std::ranges::count(videoFormats.formats, format) == 0)
        videoFormats.formats.push_back(format);
}

// True also when the format was listed before; false means only that it is not registered as
// video.
bool ContentInfo::addFormatIfKnown(FourCC format)
{
    if (!isRegisteredVideoFormat(format))
        return false;
    addFormat(format);
    return true;
}

void ContentInfo::loadFormats(ParameterSet& list)
{
    std::vector<std::u16string> names = list.names();
    // The entries are walked from last to first, so the last name of the set comes first in the
    // list.
    std::ranges::reverse(names);
    for (const std::u16string& name : names) {
        const auto number = static_cast<FourCC>(list.getInteger(name));
        // A number other than 0 is taken as the format itself, unchecked against the factory.
        // Otherwise the text is looked up, and an unknown name is skipped.
        if (const FourCC format = number != 0 ? number : videoFormatNamed(list.getString(name)))
            addFormat(format);
    }
}

bool ContentInfo::setPreferredFormat(FourCC format)
{
    // On a refusal the earlier preference is kept.
    if (std::ranges::count(videoFormats.formats, format) == 0)
        return false;
    log(kLogInfo, "Preferred source video format set '%s'", fourCCText(format));
    videoFormats.preferred = format;
    return true;
}

} // namespace tamlin
