// Whether the phone's store understands a vObject property and its parameters, from the
// device information that the settings keep of it: the records of SyncML 1.2, or the masks and
// extension records of 1.0 and 1.1.

#include "sync/duzezudaruzi/server/processing/processing.h"

#include "syncmodel/names/vobjectnames.h"
#include "syncmodel/setup/devinfrecords.h"
#include "syncmodel/vobject/parameters.h"

namespace duzezudaruzi {

namespace {

// Property identifiers of the SyncML 1.0 and 1.1 masks.
constexpr std::uint32_t kCalendarDescription = 0x80;
constexpr std::uint32_t kCalendarAttendee = 0x2;
constexpr std::uint32_t kCalendarAlarm = 0x4;
constexpr std::uint32_t kSessionNoDescription = 0x10;

struct CardParameters
{
    std::uint32_t property;
    std::uint32_t syncmodel::SyncMLSetupBlock::*mask;
};

constexpr CardParameters kCardParameters[] = {
    {0x4, &syncmodel::SyncMLSetupBlock::vCardPhotoParameters},
    {0x10, &syncmodel::SyncMLSetupBlock::vCardAdrParameters},
    {0x20, &syncmodel::SyncMLSetupBlock::vCardLabelParameters},
    {0x40, &syncmodel::SyncMLSetupBlock::vCardTelParameters},
    {0x80, &syncmodel::SyncMLSetupBlock::vCardEmailParameters},
    {0x2000, &syncmodel::SyncMLSetupBlock::vCardLogoParameters},
    {0x40000, &syncmodel::SyncMLSetupBlock::vCardSoundParameters},
    {0x400000, &syncmodel::SyncMLSetupBlock::vCardKeyParameters},
};

bool parametersCovered(std::uint32_t wanted, std::uint32_t kept)
{
    return wanted == 0 || kept == 0 || (wanted & kept) == wanted;
}

/// The pieces of a parameter text without the position token "1".
QStringList parameterPieces(const QString& parameters)
{
    QString text = parameters.trimmed();
    syncmodel::RemoveParam(text, u"1"_qs);
    QStringList pieces;
    for (const QString& piece : text.split(u';')) {
        if (!piece.trimmed().isEmpty())
            pieces.append(piece.trimmed());
    }
    return pieces;
}

bool supportsByMask12(std::uint32_t property, std::uint32_t mask, std::uint16_t dataType,
                      const CSMLEngineSession* engine)
{
    const syncmodel::CDataStore* record =
        engine ? engine->m_SyncMLSetup.FindDataStoreByType(dataType) : nullptr;
    if (!record)
        return false;
    if (!record->Properties || record->Properties->GetSize() == 0)
        return true;
    const syncmodel::CPropSupport* supported = record->FindProperty(property);
    if (!supported)
        return property == 0;
    if (mask == 0 || !supported->Params || supported->Params->GetSize() == 0)
        return true;
    bool listsValues = false;
    for (int i = 0; i < supported->Params->GetSize(); ++i) {
        const auto* parameter = supported->Params->GetAt<syncmodel::CParamSupport>(i);
        listsValues = listsValues || (parameter && !parameter->ParameterType.isEmpty());
    }
    if (listsValues)
        return supported->FindParam(mask) != nullptr;
    return supported->SupportsParams(mask) != 0;
}

bool supportsByMask11(std::uint32_t property, std::uint32_t mask, std::uint16_t dataType,
                      std::int16_t dataTypeIndex, const CSMLEngineSession* engine,
                      CSynchTransportDriver* transport)
{
    if (property == 0)
        return true;
    if (dataType & 0x300)
        return false;
    const bool calendar = (dataType & 0x11) != 0;
    const bool card = dataType == 0x2;
    if (!calendar && !card)
        return true;
    if (!engine)
        return false;
    const syncmodel::SyncMLSetupBlock& block = engine->m_SyncMLSetup.GetSetup().block();
    const std::uint32_t properties = calendar ? block.vCalendarProperties : block.vCardProperties;
    if (properties == 0)
        return true;
    if (!(properties & property))
        return false;
    if (calendar) {
        if (property == kCalendarDescription) {
            if (dataTypeIndex >= 3 || !transport)
                return true;
            return !(transport->GetCustomClientOptions() & kSessionNoDescription);
        }
        if (property == kCalendarAttendee || property == kCalendarAlarm)
            return parametersCovered(mask, block.vCalendarParameters);
        return true;
    }
    for (const CardParameters& row : kCardParameters) {
        if (row.property == property)
            return parametersCovered(mask, block.*row.mask);
    }
    return true;
}

bool supportsExtension(const QString& name, const QString& parameters, std::uint16_t dataType,
                       std::uint16_t version, const CSMLEngineSession* engine)
{
    if (!engine)
        return false;
    const QStringList pieces = parameterPieces(parameters);
    const QString upper = name.toUpper();
    if (version == syncml::kSyncML12) {
        const syncmodel::CDataStore* record = engine->m_SyncMLSetup.FindDataStoreByType(dataType);
        if (!record)
            return false;
        const bool noProperties = !record->Properties || record->Properties->GetSize() == 0;
        const bool noExtensions = !record->MiscProperties || record->MiscProperties->GetSize() == 0;
        if (noProperties && noExtensions)
            return true;
        const syncmodel::CPropSupport* extension = record->FindMiscProperty(upper);
        if (!extension)
            return false;
        if (!extension->Params || extension->Params->GetSize() == 0 || pieces.isEmpty())
            return true;
        for (const QString& piece : pieces) {
            bool found = false;
            for (int i = 0; i < extension->Params->GetSize() && !found; ++i) {
                const auto* parameter = extension->Params->GetAt<syncmodel::CParamSupport>(i);
                found = parameter
                        && parameter->ParameterName.toUpper().split(u';').contains(piece.toUpper());
            }
            if (!found)
                return false;
        }
        return true;
    }
    const syncmodel::CDataType11* record = engine->m_SyncMLSetup.FindDataType11ByType(dataType);
    if (!record || !record->MiscProperties || record->MiscProperties->GetSize() == 0)
        return false;
    const syncmodel::CPropSupport11* extension = record->FindMiscProperty(upper);
    if (!extension)
        return false;
    if (!extension->ParamNames || extension->ParamNames->isEmpty() || pieces.isEmpty())
        return true;
    for (const QString& piece : pieces) {
        if (!extension->ParamNames->contains(piece))
            return false;
    }
    return true;
}

} // namespace

bool ClientSupportsPropertyByMask(std::uint32_t property, std::uint32_t mask,
                                  std::uint16_t dataType, std::int16_t dataTypeIndex,
                                  std::uint16_t version, const CSMLEngineSession* engine,
                                  CSynchTransportDriver* transport)
{
    if (version == syncml::kSyncML12)
        return supportsByMask12(property, mask, dataType, engine);
    return supportsByMask11(property, mask, dataType, dataTypeIndex, engine, transport);
}

bool ClientSupportsProperty(const QString& name, const QString& parameters, std::uint16_t dataType,
                            std::int16_t dataTypeIndex, std::uint16_t version,
                            const CSMLEngineSession* engine, CSynchTransportDriver* transport)
{
    const std::uint32_t property = syncmodel::GetPropertyIdByName(name, std::int16_t(dataType));
    if (property != syncmodel::kExtensionProperty) {
        const std::uint32_t mask = syncmodel::GetParameterMaskFromNames(
            parameters, property, std::int16_t(dataType), false);
        return ClientSupportsPropertyByMask(property, mask, dataType, dataTypeIndex, version,
                                            engine, transport);
    }
    return supportsExtension(name, parameters, dataType, version, engine);
}

} // namespace duzezudaruzi
