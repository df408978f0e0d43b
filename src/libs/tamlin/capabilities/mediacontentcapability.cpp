#include "tamlin/capabilities/mediacontentcapability.h"

#include "tamlin/base/exception.h"
#include "tamlin/capabilities/formatcapability.h"

namespace tamlin {
namespace {

template<typename NewFormat, typename Format>
Format& addTo(ParameterSet& list, std::unique_ptr<Format> format)
{
    if (!format)
        format = std::make_unique<NewFormat>();
    return list.adopt({}, std::move(format));
}

} // namespace

IAudioFormatCapability&
MediaContentCapability::addAudioIn(std::unique_ptr<IAudioFormatCapability> format)
{
    return addTo<AudioFormatCapability>(ensureSubset(KEY::audioIn), std::move(format));
}

IAudioFormatCapability&
MediaContentCapability::addAudioOut(std::unique_ptr<IAudioFormatCapability> format)
{
    return addTo<AudioFormatCapability>(ensureSubset(KEY::audioOut), std::move(format));
}

IAudioFormatCapability& MediaContentCapability::addAudioConfiguration()
{
    return ensureSubset(u"audioConfiguration").adopt({}, std::make_unique<AudioFormatCapability>());
}

IVideoFormatCapability&
MediaContentCapability::addVideoIn(std::unique_ptr<IVideoFormatCapability> format)
{
    return addTo<VideoFormatCapability>(ensureSubset(KEY::videoIn), std::move(format));
}

IVideoFormatCapability&
MediaContentCapability::addVideoOut(std::unique_ptr<IVideoFormatCapability> format)
{
    return addTo<VideoFormatCapability>(ensureSubset(KEY::videoOut), std::move(format));
}

IVideoFormatCapability& MediaContentCapability::addVideoConfiguration()
{
    return ensureSubset(u"videoConfiguration").adopt({}, std::make_unique<VideoFormatCapability>());
}

IFormatCapability* MediaContentCapability::getFirstFormat(KEY role)
{
    return dynamic_cast<IFormatCapability*>(findSubset(KeyPath(role) + KEY::firstListItem));
}

void MediaContentCapability::setInformation(IFormatCapability* format)
{
    const ParameterSet* list = format ? format->parent() : nullptr;
    if (!list || list->parent() != this)
        throw FatalException("Illegal format capability used as information");
    const KEY role = list->key().key();
    if (format->getType(true) != role)
        throw FatalException("Illegal format capability TYPE used as audio information");
    if (format->getType(false) == KEY::dataType)
        throw FatalException("Illegal format capability TYPE used as video information");

    ensureSubset(KEY::information)
        .addSymlink(format->key(), role, nullptr, nullptr, ParameterElement::ENUM_RELATION);
}

IFormatCapability* MediaContentCapability::getInformation(KEY role)
{
    return dynamic_cast<IFormatCapability*>(findSubset(KeyPath(KEY::information) + role));
}

} // namespace tamlin
