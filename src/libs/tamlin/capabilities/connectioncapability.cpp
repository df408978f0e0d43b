#include "tamlin/capabilities/connectioncapability.h"

#include "tamlin/base/exception.h"
#include "tamlin/capabilities/formatcapability.h"

namespace tamlin {
namespace {

/// The format that a list item holds or links to; null for anything else.
IFormatCapability* formatAt(ParameterSet& list, const std::u16string& name)
{
    return dynamic_cast<IFormatCapability*>(list.findSubset(name));
}

} // namespace

ConnectionCapability::ConnectionCapability()
{
    setSourceName("ConnCaps");
}

ConnectionCapability& ConnectionCapability::createIn(ParameterSet& parent)
{
    auto& capability =
        parent.adopt({}, std::unique_ptr<ConnectionCapability>(new ConnectionCapability));
    capability.setPriority(parent.getInteger(KEY::priority));
    return capability;
}

void ConnectionCapability::removeParameter(KEY key)
{
    ParameterSet::removeParameter(key);
}

template<typename NewFormat, typename Format>
Format* ConnectionCapability::addToRole(KEY role, Format* format, KEY name)
{
    if (!format)
        return &ensureSubset(role).adopt({}, std::make_unique<NewFormat>());
    linkFormat(role, *format, name);
    return format;
}

IFormatCapability* ConnectionCapability::addFormat(IFormatCapability* format, KEY name)
{
    if (!format || !format->parent())
        return nullptr;
    const KEY role = format->getType(true);
    if (role == KEY::none)
        return nullptr;
    linkFormat(role, *format, name);
    return format;
}

IFormatCapability* ConnectionCapability::addDataTypeOut(IFormatCapability* format, KEY name)
{
    return addToRole<FormatCapability>(KEY::dataTypeOut, format, name);
}

IFormatCapability* ConnectionCapability::addDataTypeIn(IFormatCapability* format, KEY name)
{
    return addToRole<FormatCapability>(KEY::dataTypeIn, format, name);
}

IVideoFormatCapability* ConnectionCapability::addVideoIn(IVideoFormatCapability* format, KEY name)
{
    return addToRole<VideoFormatCapability>(KEY::videoIn, format, name);
}

IVideoFormatCapability* ConnectionCapability::addVideoOut(IVideoFormatCapability* format, KEY name)
{
    return addToRole<VideoFormatCapability>(KEY::videoOut, format, name);
}

IAudioFormatCapability* ConnectionCapability::addAudioIn(IAudioFormatCapability* format, KEY name)
{
    return addToRole<AudioFormatCapability>(KEY::audioIn, format, name);
}

IAudioFormatCapability* ConnectionCapability::addAudioOut(IAudioFormatCapability* format, KEY name)
{
    return addToRole<AudioFormatCapability>(KEY::audioOut, format, name);
}

void ConnectionCapability::linkFormat(KEY role, const IFormatCapability& format, KEY name)
{
    ensureSubset(role).addSymlink(format.key(), name, nullptr, nullptr,
                                  ParameterElement::ENUM_RELATION);
}

IFormatCapability* ConnectionCapability::getFirstFormat(KEY role, KeyPath* key)
{
    ParameterSet* list = findSubset(role);
    if (!list || list->size() == 0)
        return nullptr;
    const std::u16string first = list->keyAt(0);
    if (key)
        *key = list->keyPathOf(first);
    return formatAt(*list, first);
}

bool ConnectionCapability::listRole(KEY role, FormatList& formats)
{
    const auto before = formats.size();
    if (ParameterSet* list = findSubset(role)) {
        for (ParameterSet* entry : list->subsets()) {
            if (auto* format = dynamic_cast<IFormatCapability*>(entry))
                formats.push_back(format);
        }
    }
    return formats.size() > before;
}

bool ConnectionCapability::getDataTypesIn(FormatList& formats)
{
    return listRole(KEY::dataTypeIn, formats);
}

bool ConnectionCapability::getDataTypesOut(FormatList& formats)
{
    return listRole(KEY::dataTypeOut, formats);
}

bool ConnectionCapability::getAudioIn(FormatList& formats)
{
    return listRole(KEY::audioIn, formats);
}

bool ConnectionCapability::getAudioOut(FormatList& formats)
{
    return listRole(KEY::audioOut, formats);
}

bool ConnectionCapability::getVideoIn(FormatList& formats)
{
    return listRole(KEY::videoIn, formats);
}

bool ConnectionCapability::getVideoOut(FormatList& formats)
{
    return listRole(KEY::videoOut, formats);
}

bool ConnectionCapability::hasFormats(KEY role)
{
    const ParameterSet* list = findSubset(role);
    return list && list->size() > 0;
}

IFormatCapability* ConnectionCapability::searchRole(KEY role, const IFormatCapability* probe,
                                                    KeyPath* key)
{
    ParameterSet* list = findSubset(role);
    if (!list)
        return nullptr;
    for (const std::u16string& name : list->names()) {
        IFormatCapability* candidate = formatAt(*list, name);
        if (!candidate)
            throw FatalException("Dynamic cast to IFormatCapability failed");
        if (probe && (candidate == probe || candidate->matches(*probe))) {
            if (key)
                *key = list->keyPathOf(name);
            return candidate;
        }
    }
    return nullptr;
}

bool ConnectionCapability::findVideoIn(const IFormatCapability* probe, KeyPath* key)
{
    return searchRole(KEY::videoIn, probe, key) != nullptr;
}

bool ConnectionCapability::findVideoOut(const IFormatCapability* probe, KeyPath* key)
{
    return searchRole(KEY::videoOut, probe, key) != nullptr;
}

bool ConnectionCapability::findAudioIn(const IFormatCapability* probe, KeyPath* key)
{
    return searchRole(KEY::audioIn, probe, key) != nullptr;
}

bool ConnectionCapability::findAudioOut(const IFormatCapability* probe, KeyPath* key)
{
    return searchRole(KEY::audioOut, probe, key) != nullptr;
}

bool ConnectionCapability::pairRole(KEY outputRole, KEY inputRole, IConnectionCapability& consumer,
                                    FormatPairs& pairs)
{
    auto* other = dynamic_cast<ConnectionCapability*>(&consumer);
    ParameterSet* outputs = findSubset(outputRole);
    if (!other || !outputs)
        return false;
    bool found = false;
    for (const std::u16string& name : outputs->names()) {
        const IFormatCapability* output = formatAt(*outputs, name);
        if (const IFormatCapability* input = other->searchRole(inputRole, output)) {
            pairs.push_back({output->key(), input->key()});
            found = true;
        }
    }
    return found;
}

bool ConnectionCapability::matchVideo(IConnectionCapability& consumer, FormatPairs& pairs)
{
    return pairRole(KEY::videoOut, KEY::videoIn, consumer, pairs);
}

bool ConnectionCapability::matchAudio(IConnectionCapability& consumer, FormatPairs& pairs)
{
    return pairRole(KEY::audioOut, KEY::audioIn, consumer, pairs);
}

int ConnectionCapability::getPriority()
{
    return getInteger(KEY::priority) + (parent() ? parent()->getInteger(KEY::priority) : 0);
}

} // namespace tamlin
