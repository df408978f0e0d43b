// The phone's device information as the SyncML settings keep it.

#include "syncmodel/setup/syncmlsetuphandler.h"

#include "syncmodel/devinf/ctcapobject.h"
#include "syncmodel/devinf/cttypeobject.h"
#include "syncmodel/devinf/datastoreobject.h"
#include "syncmodel/devinf/paramnameobject.h"
#include "syncmodel/devinf/propnameobject.h"
#include "syncmodel/devinf/smldeviceobject.h"
#include "syncmodel/names/vobjectnames.h"

#include <algorithm>
#include <array>

namespace syncmodel {
namespace {

constexpr std::int16_t kDevInf12 = 4;
constexpr std::uint16_t kTwoWayModes = 0x3;
constexpr std::uint16_t kVCalendarType = 0x11;
constexpr std::uint16_t kVCardType = 0x2;
constexpr std::uint32_t kAttendee = 0x2;
constexpr std::uint32_t kAudioAlarm = 0x4;
constexpr std::uint32_t kAgendaEntryTypeFlag = 0x2;
constexpr std::uint32_t kToDoListFlag = 0x4;

const QString kVCalendarCTType = u"text/x-vcalendar"_qs;
const QString kVCardCTType = u"text/x-vcard"_qs;

/// The sync modes of a store's SyncType values: two-way and slow always, "3" to "7" adding one
/// bit each.
std::uint16_t syncModesOf(const CDataStoreObject& store)
{
    std::uint16_t modes = kTwoWayModes;
    for (const QString& type : store.SyncTypes()) {
        bool isNumber = false;
        const int value = type.toInt(&isNumber);
        if (isNumber && value >= 3 && value <= 7 && type.size() == 1)
            modes |= std::uint16_t(1u << (value - 1));
    }
    return modes;
}

/// −1 for a data type that has no store index.
int storeIndexOf(std::uint16_t dataType)
{
    switch (dataType) {
    case 0x1:
    case 0x10:
    case 0x11:
    case 0x100:
    case 0x200:
    case 0x300:
        return kCalendarStore;
    case 0x2:
        return kContactStore;
    case 0x4:
    case 0x400:
    case 0x800:
        return kEmailStore;
    case 0x8:
    case 0x40:
        return kNotesStore;
    case 0x20:
        return kBookmarkStore;
    default:
        return -1;
    }
}

template<typename Record>
Record* recordAt(const CBaseSetupArray* list, int index)
{
    return list ? list->GetAt<Record>(index) : nullptr;
}

/// Puts the record in place of the list's first record of the same data type, or at the end.
template<typename Record>
void replaceOrAppend(std::unique_ptr<CBaseSetupArray>& list, std::unique_ptr<Record> record)
{
    CreateList(list);
    for (int i = 0; i < list->GetSize(); ++i) {
        const auto* existing = recordAt<Record>(list.get(), i);
        if (existing && existing->DataType == record->DataType) {
            list->Replace(i, std::move(record));
            return;
        }
    }
    list->Add(std::move(record));
}

using MaskAdder = void (CSyncMLSetupAccessor::*)(std::uint32_t);

/// The adder of the parameter mask of the vCard properties that have one.
MaskAdder vCardParameterMask(std::uint32_t property)
{
    switch (property) {
    case 0x4:
        return &CSyncMLSetupAccessor::AddVCardPhotoParameters;
    case 0x10:
        return &CSyncMLSetupAccessor::AddVCardAdrParameters;
    case 0x20:
        return &CSyncMLSetupAccessor::AddVCardLabelParameters;
    case 0x40:
        return &CSyncMLSetupAccessor::AddVCardTelParameters;
    case 0x80:
        return &CSyncMLSetupAccessor::AddVCardEmailParameters;
    case 0x2000:
        return &CSyncMLSetupAccessor::AddVCardLogoParameters;
    case 0x40000:
        return &CSyncMLSetupAccessor::AddVCardSoundParameters;
    case 0x400000:
        return &CSyncMLSetupAccessor::AddVCardKeyParameters;
    default:
        return nullptr;
    }
}

/// The bit of a parameter's name; 0 for one that stands for none.
std::uint32_t parameterBit(const QString& name, std::uint32_t bit, std::uint16_t dataType)
{
    const std::uint32_t parameter = GetParameterIdByName(name, bit, std::int16_t(dataType));
    return parameter == kExtensionProperty ? 0 : parameter;
}

/// The bits of one value of TYPE, which may name several kinds that the phone keeps together
/// ("CELL,HOME"); 0 for one that stands for none.
std::uint32_t typeValueBits(const QString& value, std::uint32_t bit, std::uint16_t dataType)
{
    const std::uint32_t bits = GetParameterMaskFromNames(value, bit, std::int16_t(dataType), true);
    return bits == kExtensionProperty ? 0 : bits;
}

/// The kinds of value that vCard 2.1 and 3.0 give VALUE, which are no kinds of a property's TYPE.
constexpr std::array<const char16_t*, 6> kValueKinds{u"INLINE", u"URL", u"CONTENT-ID",
                                                     u"CID",    u"URI", u"BINARY"};

bool isValueKind(const QString& value)
{
    return std::ranges::any_of(kValueKinds, [&](const char16_t* kind) {
        return value.compare(QString::fromUtf16(kind), Qt::CaseInsensitive) == 0;
    });
}

const CParamNameObject* parameterNamed(const CPropNameObject& property, const QString& parameter)
{
    const CXMLObjectArray* names = property.GetParamNames();
    for (int i = 0; names && i < names->GetSize(); ++i) {
        const auto* name = dynamic_cast<const CParamNameObject*>(names->GetAt(i));
        if (name && name->GetParamName() == parameter)
            return name;
    }
    return nullptr;
}

/// The values that the phone lists for a parameter of the property, where it names the
/// parameter: those that follow the parameter's name, or, from a phone that lists them after the
/// property's name, those of the property that `belongs` takes.
QStringList valuesOf(const CPropNameObject& property, const QString& parameter,
                     bool (*belongs)(const QString&))
{
    const CParamNameObject* named = parameterNamed(property, parameter);
    if (!named)
        return {};
    if (!named->ValEnum().isEmpty())
        return named->ValEnum();
    QStringList values;
    for (const QString& value : property.ValEnum()) {
        if (belongs(value))
            values.append(value);
    }
    return values;
}

bool isKind(const QString& value)
{
    return !value.isEmpty() && !isValueKind(value);
}

QStringList typeValuesOf(const CPropNameObject& property)
{
    return valuesOf(property, u"TYPE"_qs, &isKind);
}

/// The bits that the names of a property's parameters stand for, and the values of its TYPE.
std::uint32_t parameterBits(const CPropNameObject& property, std::uint32_t bit,
                            std::uint16_t dataType)
{
    std::uint32_t bits = 0;
    const CXMLObjectArray* names = property.GetParamNames();
    for (int i = 0; names && i < names->GetSize(); ++i) {
        const auto* name = dynamic_cast<const CParamNameObject*>(names->GetAt(i));
        if (name && name->GetParamName() != u"TYPE")
            bits |= parameterBit(name->GetParamName(), bit, dataType);
    }
    for (const QString& value : typeValuesOf(property))
        bits |= typeValueBits(value, bit, dataType);
    return bits;
}

/// The largest size of the property's value that the phone keeps, where it declares one, as
/// "SIZE=n".
QStringList declaredSizeOf(const CPropNameObject& property)
{
    if (property.GetSize() == 0)
        return {};
    return {QString::fromUtf16(kDeclaredSizePrefix) + QString::number(property.GetSize())};
}

/// Parameters of a card's property that say how its value is written or in which language,
/// not what kind of value it is.
bool isKindOfCard(const QString& parameter)
{
    static const QStringList kNoKinds = {u"TYPE"_qs,    u"VALUE"_qs,    u"ENCODING"_qs,
                                         u"CHARSET"_qs, u"LANGUAGE"_qs, u"X-SERVICE-TYPE"_qs};
    return !parameter.isEmpty() && !parameter.contains(u'=')
           && !kNoKinds.contains(parameter, Qt::CaseInsensitive);
}

/// Whether the parameter's name, in the form of 1.1 that lists `<ParamName>HOME</ParamName>` for
/// each kind of a card's property in place of TYPE's values, is one such kind.
bool isKindNamedAsParameter(const QString& parameter, std::uint16_t dataType)
{
    return dataType == kVCardType && isKindOfCard(parameter);
}

/// The values that the phone keeps of the property itself: those that follow its name and that
/// are no values of a parameter named without values of its own.
QStringList ownValuesOf(const CPropNameObject& property)
{
    QStringList values = property.ValEnum();
    if (const CParamNameObject* type = parameterNamed(property, u"TYPE"_qs);
        type && type->ValEnum().isEmpty())
        values.removeIf(&isKind);
    if (const CParamNameObject* kind = parameterNamed(property, u"VALUE"_qs);
        kind && kind->ValEnum().isEmpty())
        values.removeIf(&isValueKind);
    values.removeIf([](const QString& value) { return value.isEmpty(); });
    return values;
}

/// The names of the parameters that a property names, each followed by the values that the
/// phone lists for it as "NAME=value". A property of the masks names them in capitals, and a kind
/// of a card named as a parameter of its own is a value of TYPE; an extension property keeps the
/// names as the phone gives them, by which a server compares them. TYPE's and VALUE's values are
/// `declarationOf`'s.
QStringList namedParametersOf(const CPropNameObject& property, std::uint16_t dataType, bool hasBit)
{
    QStringList declared;
    const CXMLObjectArray* names = property.GetParamNames();
    for (int i = 0; names && i < names->GetSize(); ++i) {
        const auto* parameter = dynamic_cast<const CParamNameObject*>(names->GetAt(i));
        if (!parameter || parameter->GetParamName().isEmpty())
            continue;
        const QString name =
            hasBit ? parameter->GetParamName().toUpper() : parameter->GetParamName();
        if (hasBit && isKindNamedAsParameter(name, dataType)) {
            declared.append(u"TYPE="_qs + name);
            continue;
        }
        declared.append(name);
        if (name.compare(u"TYPE"_qs, Qt::CaseInsensitive) == 0
            || name.compare(u"VALUE"_qs, Qt::CaseInsensitive) == 0)
            continue;
        for (const QString& value : parameter->ValEnum()) {
            if (!value.isEmpty())
                declared.append(name.toUpper() + u'=' + value.toUpper());
        }
    }
    return declared;
}

/// What the phone declares of a property beyond its bit, as the parameter names of its record:
/// each parameter that it names, with the values that it lists for it ("RELATED=END"); the kinds
/// of value of its VALUE ("VALUE=URI") and its kinds, each of TYPE's values, which may name
/// several kinds that the phone keeps together ("TYPE=CELL,HOME"); each value that it keeps of
/// the property itself ("VALENUM=COMPLETED"); and the largest size of its value ("SIZE=n"). The
/// masks hold bits, which neither a parameter without one nor a value has, nor which kinds go
/// together, nor a size.
QStringList declarationOf(const CPropNameObject& property, std::uint16_t dataType, bool hasBit)
{
    QStringList declared = namedParametersOf(property, dataType, hasBit);
    for (const QString& kind : valuesOf(property, u"VALUE"_qs, &isValueKind))
        declared.append(u"VALUE="_qs + kind.toUpper());
    for (const QString& kind : typeValuesOf(property))
        declared.append(u"TYPE="_qs + kind.toUpper());
    for (const QString& value : ownValuesOf(property))
        declared.append(QString::fromUtf16(kDeclaredValuePrefix) + value.toUpper());
    return declared + declaredSizeOf(property);
}

/// A record of the property under its name among the content type's other properties, whose
/// parameter names are what it declares beyond its bit. A property of the masks has none where
/// it declares nothing more; one that has no bit has one all the same, which says that the phone
/// keeps it.
void recordDeclaration(CDataType11& type, const CPropNameObject& property, bool hasBit)
{
    QStringList declared = declarationOf(property, type.DataType, hasBit);
    if (hasBit && declared.isEmpty())
        return;
    auto record = std::make_unique<CPropSupport11>();
    // An extension property keeps the name that the phone gives it.
    record->PropertyName = hasBit ? property.GetPropName().toUpper() : property.GetPropName();
    if (!declared.isEmpty())
        record->ParamNames = std::make_unique<QStringList>(std::move(declared));
    CreateList(type.MiscProperties);
    type.MiscProperties->Add(std::move(record));
}

void recordExtension(CDataType11& type, const CPropNameObject& property)
{
    recordDeclaration(type, property, false);
}

/// A property that the masks have no bit for, such as a card's NICKNAME or IMPP, which phones of
/// 1.1 declare too: recorded by its name like an extension property, so that the PC knows that
/// the phone keeps it. Those that frame an item or give its version say nothing of what it keeps.
void recordUnnumbered(CDataType11& type, const CPropNameObject& property)
{
    static const QStringList kFrame = {u"BEGIN"_qs, u"END"_qs, u"VERSION"_qs};
    if (property.GetPropName().isEmpty()
        || kFrame.contains(property.GetPropName(), Qt::CaseInsensitive))
        return;
    recordExtension(type, property);
}

template<typename Visit>
void forEachPropName(const CXMLObject& ctType, Visit visit)
{
    const auto& type = static_cast<const CCTTypeObject&>(ctType);
    const CXMLObjectArray* properties = type.GetPropNames();
    for (int i = 0; properties && i < properties->GetSize(); ++i) {
        if (const auto* property = dynamic_cast<const CPropNameObject*>(properties->GetAt(i)))
            visit(*property);
    }
}

} // namespace

HRESULT CSyncMLSetupHandler::CreateStateInfo()
{
    if (m_stateInfo)
        return S_FALSE;
    m_stateInfo = std::make_unique<CSyncMLStateInfo>();
    return S_OK;
}

HRESULT CSyncMLSetupHandler::CreateFolders()
{
    if (m_folders)
        return S_FALSE;
    m_folders = std::make_unique<CSyncMLFolders>();
    return S_OK;
}

CDataStore* CSyncMLSetupHandler::FindDataStoreByType(std::uint16_t mask) const
{
    for (int i = 0; m_dataStores && i < m_dataStores->GetSize(); ++i) {
        CDataStore* store = recordAt<CDataStore>(m_dataStores.get(), i);
        if (store && (store->DataType & mask))
            return store;
    }
    return nullptr;
}

CDataType11* CSyncMLSetupHandler::FindDataType11ByType(std::uint16_t mask) const
{
    for (int i = 0; m_dataTypes && i < m_dataTypes->GetSize(); ++i) {
        CDataType11* type = recordAt<CDataType11>(m_dataTypes.get(), i);
        if (type && (type->DataType & mask))
            return type;
    }
    return nullptr;
}

HRESULT CSyncMLSetupHandler::ApplyDevInf(const CSMLDeviceObject* devInf)
{
    if (!devInf)
        return E_FAIL;
    if (!m_devInfVersion)
        return S_FALSE;
    if (m_devInfVersion->GetMode() == kDevInf12)
        return applyDevInf12(*devInf);
    applyDevInf11(*devInf);
    return S_OK;
}

HRESULT CSyncMLSetupHandler::applyDevInf12(const CSMLDeviceObject& devInf)
{
    HRESULT result = S_OK;
    std::uint16_t allModes = 0;
    const CXMLObjectArray* stores = devInf.GetDataStores();
    for (int i = 0; stores && i < stores->GetSize(); ++i) {
        const auto* store = dynamic_cast<const CDataStoreObject*>(stores->GetAt(i));
        if (!store)
            continue;
        auto record = std::make_unique<CDataStore>();
        if (record->SetFromDevInf(store) < 0) {
            result = E_FAIL;
            break;
        }
        const std::uint16_t modes = syncModesOf(*store);
        allModes |= modes;
        const int storeIndex = storeIndexOf(record->DataType);
        replaceOrAppend(m_dataStores, std::move(record));
        if (storeIndex >= 0)
            m_setup.SetClientDataStoreSyncModes(storeIndex, modes);
    }
    m_setup.SetSupportedSyncModes(allModes);
    return result;
}

std::unique_ptr<CDataType11> CSyncMLSetupHandler::vCalendarCapabilities(const CXMLObject& ctType)
{
    CSyncMLSetupAccessor& fields = *m_setup.GetAccessor();
    auto type = std::make_unique<CDataType11>();
    type->DataType = kVCalendarType;
    fields.SetVCalendarProperties(0);
    fields.SetVCalendarParameters(0);
    forEachPropName(ctType, [&](const CPropNameObject& property) {
        const QString& name = property.GetPropName();
        const std::uint32_t bit = GetPropertyIdByName(name, std::int16_t(kVCalendarType));
        if (bit == 0) {
            recordUnnumbered(*type, property);
            return;
        }
        if (bit == kExtensionProperty) {
            recordExtension(*type, property);
            if (name == QString::fromUtf16(kAgendaEntryTypeExtension))
                fields.AddCalendarExtensionFlags(kAgendaEntryTypeFlag);
            else if (name == QString::fromUtf16(kToDoListExtension))
                fields.AddCalendarExtensionFlags(kToDoListFlag);
            return;
        }
        fields.AddVCalendarProperties(bit);
        recordDeclaration(*type, property, true);
        if (bit == kAttendee || bit == kAudioAlarm)
            fields.AddVCalendarParameters(parameterBits(property, bit, kVCalendarType));
    });
    return type;
}

std::unique_ptr<CDataType11> CSyncMLSetupHandler::vCardCapabilities(const CXMLObject& ctType)
{
    CSyncMLSetupAccessor& fields = *m_setup.GetAccessor();
    auto type = std::make_unique<CDataType11>();
    type->DataType = kVCardType;
    fields.SetVCardProperties(0);
    fields.SetVCardAdrParameters(0);
    fields.SetVCardLabelParameters(0);
    fields.SetVCardEmailParameters(0);
    fields.SetVCardTelParameters(0);
    fields.SetVCardPhotoParameters(0);
    fields.SetVCardSoundParameters(0);
    fields.SetVCardKeyParameters(0);
    fields.SetVCardLogoParameters(0);
    forEachPropName(ctType, [&](const CPropNameObject& property) {
        const std::uint32_t bit =
            GetPropertyIdByName(property.GetPropName(), std::int16_t(kVCardType));
        if (bit == 0) {
            recordUnnumbered(*type, property);
            return;
        }
        if (bit == kExtensionProperty) {
            recordExtension(*type, property);
            return;
        }
        fields.AddVCardProperties(bit);
        if (MaskAdder addParameters = vCardParameterMask(bit))
            (fields.*addParameters)(parameterBits(property, bit, kVCardType));
        recordDeclaration(*type, property, true);
    });
    return type;
}

void CSyncMLSetupHandler::applyDevInf11(const CSMLDeviceObject& devInf)
{
    const CXMLObjectArray* capabilities = devInf.GetCTCaps();
    for (int i = 0; capabilities && i < capabilities->GetSize(); ++i) {
        const auto* capability = dynamic_cast<const CCTCapObject*>(capabilities->GetAt(i));
        const CXMLObjectArray* types = capability ? capability->GetCTTypes() : nullptr;
        for (int j = 0; types && j < types->GetSize(); ++j) {
            const auto* ctType = dynamic_cast<const CCTTypeObject*>(types->GetAt(j));
            if (!ctType)
                continue;
            std::unique_ptr<CDataType11> type;
            if (ctType->GetCTType() == kVCalendarCTType)
                type = vCalendarCapabilities(*ctType);
            else if (ctType->GetCTType() == kVCardCTType)
                type = vCardCapabilities(*ctType);
            if (type)
                replaceOrAppend(m_dataTypes, std::move(type));
        }
    }

    std::uint16_t modes = kTwoWayModes;
    const CXMLObjectArray* stores = devInf.GetDataStores();
    for (int i = 0; stores && i < stores->GetSize(); ++i) {
        if (const auto* store = dynamic_cast<const CDataStoreObject*>(stores->GetAt(i)))
            modes |= syncModesOf(*store);
    }
    m_setup.SetSupportedSyncModes(modes);
}

} // namespace syncmodel
