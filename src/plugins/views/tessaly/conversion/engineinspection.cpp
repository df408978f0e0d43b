#include "tessaly/conversion/engineinspection.h"

#include "corbane/media/mmediabase.h"
#include "tamlin/unitparameters.h"

namespace {

constexpr const char16_t* kContexts[] = {u"destination.configurationContext",
                                         u"process.configurationContext"};

std::u16string keyOf(const QString& text)
{
    return text.toStdU16String();
}

} // namespace

CEngineInspection::CEngineInspection(const QString& path)
    : m_media(std::make_unique<CMMediaBase>())
{
    tamlin::IMMCU* unit = m_media->GetIMMCU();
    if (!unit)
        return;
    tamlin::setParameter(*unit, u"process.type", int(tamlin::IMMCU::PROCESS_TYPE_CONVERT));
    const std::u16string source = keyOf(path);
    m_open = unit->open(source.c_str()) == tamlin::IMMCU::ERROR_NONE;
}

CEngineInspection::~CEngineInspection()
{
    if (m_media->GetIMMCU())
        m_media->GetIMMCU()->close();
}

std::optional<int> CEngineInspection::Integer(const char16_t* key) const
{
    tamlin::IMMCU* unit = m_media->GetIMMCU();
    if (!unit)
        return std::nullopt;
    const tamlin::ParameterCopy element = tamlin::readParameter(*unit, key);
    if (!element || element->getType() != tamlin::ParameterElement::INTEGER)
        return std::nullopt;
    return element->getIntegerValue();
}

QList<CEngineInspection::Offer> CEngineInspection::Offers() const
{
    QList<Offer> offers;
    for (const char16_t* context : kContexts) {
        tamlin::ParameterMap entries;
        tamlin::ReadParameterList(m_media->GetIMMCU(), context, entries);
        if (entries.empty())
            continue;
        for (const auto& [name, element] : entries) {
            const char16_t* description = element.getDescription();
            offers.append(
                {description ? QString::fromUtf16(description) : QString(),
                 QStringLiteral("%1%2%3").arg(QString::fromUtf16(context), QStringLiteral("."),
                                              QString::fromStdU16String(name))});
        }
        break;
    }
    return offers;
}

QList<tamlin::ParameterElement> CEngineInspection::Choices(const QString& offerKey,
                                                           const char16_t* name) const
{
    tamlin::IMMCU* unit = m_media->GetIMMCU();
    tamlin::ParameterMap settings;
    tamlin::ReadParameterList(unit, keyOf(offerKey).c_str(), settings);
    const auto setting = settings.find(name);
    if (setting == settings.end())
        return {};
    const tamlin::ParameterElement& element = setting->second;
    if (!element.hasFlag(tamlin::ParameterElement::RELATION_KINDS) || !element.getRelationKey())
        return {};

    tamlin::ParameterMap related;
    tamlin::ReadParameterList(unit, element.getRelationKey(), related);
    QList<tamlin::ParameterElement> choices;
    for (const auto& entry : related)
        choices.append(entry.second);
    return choices;
}
