#include "tamlin/capabilities/connectioncapability.h"

#include "tamlin/base/exception.h"
#include "tamlin/capabilities/formatcapability.h"

namespace tamlin {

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

template<typename NewFormat, typename Format>
Format* ConnectionCapability::addToRole(KEY role, Format* format)
{
    if (!format)
        return &ensureSubset(role).adopt({}, std::make_unique<NewFormat>());
    linkFormat(role, *format);
    return format;
}

IFormatCapability* ConnectionCapability::addDataTypeIn(IFormatCapability* format)
{
    return addToRole<FormatCapability>(KEY::dataTypeIn, format);
}

IFormatCapability* ConnectionCapability::addDataTypeOut(IFormatCapability* format)
{
    return addToRole<FormatCapability>(KEY::dataTypeOut, format);
}

IAudioFormatCapability* ConnectionCapability::addAudioIn(IAudioFormatCapability* format)
{
    return addToRole<AudioFormatCapability>(KEY::audioIn, format);
}

IAudioFormatCapability* ConnectionCapability::addAudioOut(IAudioFormatCapability* format)
{
    return addToRole<AudioFormatCapability>(KEY::audioOut, format);
}

IVideoFormatCapability* ConnectionCapability::addVideoIn(IVideoFormatCapability* format)
{
    return addToRole<VideoFormatCapability>(KEY::videoIn, format);
}

IVideoFormatCapability* ConnectionCapability::addVideoOut(IVideoFormatCapability* format)
{
    return addToRole<VideoFormatCapability>(KEY::videoOut, format);
}

IFormatCapability* ConnectionCapability::addFormat(IFormatCapability* format)
{
    if (!format || !format->parent())
        return nullptr;
    const KEY role = format->getType(true);
    if (role == KEY::none)
        return nullptr;
    linkFormat(role, *format);
    return format;
}

void ConnectionCapability::linkFormat(KEY role, const IFormatCapability& format)
{
    ensureSubset(role).addSymlink(format.key(), {}, nullptr, nullptr,
                                  ParameterElement::ENUM_RELATION);
}

std::vector<IFormatCapability*> ConnectionCapability::getFormats(KEY role)
{
    std::vector<IFormatCapability*> formats;
    if (ParameterSet* list = findSubset(role)) {
        for (ParameterSet* entry : list->subsets()) {
            if (auto* format = dynamic_cast<IFormatCapability*>(entry))
                formats.push_back(format);
        }
    }
    return formats;
}

IFormatCapability* ConnectionCapability::getFirstFormat(KEY role)
{
    ParameterSet* list = findSubset(role);
    return list ? dynamic_cast<IFormatCapability*>(list->findSubset(list->keyAt(0))) : nullptr;
}

bool ConnectionCapability::hasFormats(KEY role)
{
    const ParameterSet* list = findSubset(role);
    return list && list->size() > 0;
}

IFormatCapability* ConnectionCapability::findFormat(KEY role, const IFormatCapability& probe)
{
    ParameterSet* list = findSubset(role);
    if (!list)
        return nullptr;
    for (const std::u16string& name : list->names()) {
        auto* candidate = dynamic_cast<IFormatCapability*>(list->findSubset(name));
        if (!candidate)
            throw FatalException("Dynamic cast to IFormatCapability failed");
        if (candidate == &probe || candidate->matches(probe))
            return candidate;
    }
    return nullptr;
}

std::vector<ConnectionCapability::FormatPair>
ConnectionCapability::match(MediaKind kind, ConnectionCapability& consumer)
{
    std::vector<FormatPair> pairs;
    for (const IFormatCapability* output : getFormats(kOutputRole[kind])) {
        if (const IFormatCapability* input = consumer.findFormat(kInputRole[kind], *output))
            pairs.push_back({output->key(), input->key()});
    }
    return pairs;
}

int ConnectionCapability::getPriority()
{
    return getInteger(KEY::priority) + (parent() ? parent()->getInteger(KEY::priority) : 0);
}

} // namespace tamlin
