/*
 * Collects the audio and video formats of a module's media by role and marks which of them
 * describes the content. The in and out adders share addToRole(), which hands the format to the
 * role's subset and notes the key of the first one. Configuration formats go to two subsets
 * outside the roles. setInformation() places a link to a held format under the information subset,
 * and the information getters look it up by role, giving null when there is none.
 */
#include "tamlin/capabilities/mediacontentcapability.h"

#include "tamlin/base/exception.h"
#include "tamlin/capabilities/formatcapability.h"

namespace tamlin {

template<typename NewFormat, typename Format>
Format& MediaContentCapability::addToRole(KEY role, std::unique_ptr<Format> format,
                                          KeyPath& firstKey)
{
    // Has to be asked before ensureSubset(), which creates the subset and would make the answer
    // false each time.
    const bool creates = findSubset(role) == nullptr;
    if (!format)
        format = std::make_unique<NewFormat>();
    Format& added = ensureSubset(role).adopt({}, std::move(format));
    // The key is read after adopt(), once the format has its place in the list. After two
    // addAudioIn() calls m_firstAudioIn still names the first format.
    if (creates)
        firstKey = added.key();
    return added;
}

IAudioFormatCapability&
MediaContentCapability::addAudioIn(std::unique_ptr<IAudioFormatCapability> format)
{
    return addToRole<AudioFormatCapability>(KEY::audioIn, std::move(format), m_firstAudioIn);
}

IAudioFormatCapability&
MediaContentCapability::addAudioOut(std::unique_ptr<IAudioFormatCapability> format)
{
    return addToRole<AudioFormatCapability>(KEY::audioOut, std::move(format), m_firstAudioOut);
}

IVideoFormatCapability&
MediaContentCapability::addVideoIn(std::unique_ptr<IVideoFormatCapability> format)
{
    return addToRole<VideoFormatCapability>(KEY::videoIn, std::move(format), m_firstVideoIn);
}

IVideoFormatCapability&
MediaContentCapability::addVideoOut(std::unique_ptr<IVideoFormatCapability> format)
{
    return addToRole<VideoFormatCapability>(KEY::videoOut, std::move(format), m_firstVideoOut);
}

IAudioFormatCapability& MediaContentCapability::addAudioConfiguration()
{
    return ensureSubset(u"audioConfiguration").adopt({}, std::make_unique<AudioFormatCapability>());
}

IVideoFormatCapability& MediaContentCapability::addVideoConfiguration()
{
    return ensureSubset(u"videoConfiguration").adopt({}, std::make_unique<VideoFormatCapability>());
}

IFormatCapability* MediaContentCapability::getFirstFormat(KEY role)
{
    // A missing role or an empty list gives a null subset, which the cast passes on as null.
    return dynamic_cast<IFormatCapability*>(findSubset(KeyPath(role) + KEY::firstListItem));
}

void MediaContentCapability::setInformation(IFormatCapability* format)
{
    const ParameterSet* list = format ? format->parent() : nullptr;
    // The format must sit exactly two levels down: this object, a role subset, the format. A null
    // format ends here too, since it yields no list.
    if (!list || list->parent() != this)
        throw FatalException("Illegal format capability used as information");
    const KEY role = list->key().key();
    // Catches a format in a subset of another medium: a video format under KEY::audioIn has the
    // role KEY::none, which differs from KEY::audioIn.
    if (format->getType(true) != role)
        throw FatalException("Illegal format capability TYPE used as audio information");
    // A container type in its proper role passes the test above, but the information getters serve
    // only audio and video.
    if (format->getType(false) == KEY::dataType)
        throw FatalException("Illegal format capability TYPE used as video information");

    // The link is named after the role, the name under which informationOf() looks. The format
    // stays in its list and is not copied.
    ensureSubset(KEY::information)
        .addSymlink(format->key(), role, nullptr, nullptr, ParameterElement::ENUM_RELATION);
}

IFormatCapability* MediaContentCapability::informationOf(KEY role)
{
    return dynamic_cast<IFormatCapability*>(findSubset(KeyPath(KEY::information) + role));
}

IAudioFormatCapability* MediaContentCapability::getAudioInInformation()
{
    return dynamic_cast<IAudioFormatCapability*>(informationOf(KEY::audioIn));
}

IAudioFormatCapability* MediaContentCapability::getAudioOutInformation()
{
    return dynamic_cast<IAudioFormatCapability*>(informationOf(KEY::audioOut));
}

IVideoFormatCapability* MediaContentCapability::getVideoInInformation()
{
    return dynamic_cast<IVideoFormatCapability*>(informationOf(KEY::videoIn));
}

IVideoFormatCapability* MediaContentCapability::getVideoOutInformation()
{
    return dynamic_cast<IVideoFormatCapability*>(informationOf(KEY::videoOut));
}

} // namespace tamlin
