// Whether the phone takes a property, as its device information declares it.

#include "syncmodel/setup/syncmlsetuphandler.h"

#include "syncmodel/names/vobjectnames.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace syncmodel {
namespace {

constexpr std::int16_t kDevInf12 = 4;
constexpr std::uint16_t kVCardType = 0x2;
constexpr std::uint16_t kVCalendarTypes = 0x11;
constexpr std::uint32_t kTelProperty = 0x40;
constexpr std::uint32_t kAttendee = 0x2;
constexpr std::uint32_t kAudioAlarm = 0x4;
/// The name under which a phone declares that it keeps every extension property.
const QString kEveryExtension = u"X-*"_qs;

/// The data type whose 1.0 and 1.1 masks serve a store of the mask: the vCard's or the
/// vCalendar's. None for a store of another kind, of which the masks say nothing.
std::optional<std::uint16_t> maskTypeOf(std::uint16_t storeMask)
{
    if (storeMask & kVCardType)
        return kVCardType;
    if (storeMask & kVCalendarTypes)
        return kVCalendarTypes;
    return std::nullopt;
}

/// The 1.0 and 1.1 mask of the properties declared for the data type of the masks.
std::uint32_t declaredProperties(const CSyncMLSetupAccessor& fields, std::uint16_t dataType)
{
    return dataType == kVCardType ? fields.GetVCardProperties() : fields.GetVCalendarProperties();
}

/// The kinds of value that the parameters' VALUE gives, in capitals.
QStringList valueKindsGiven(const QString* parameters)
{
    static const QString kValue = u"VALUE="_qs;
    QStringList kinds;
    if (!parameters)
        return kinds;
    for (const QString& parameter : parameters->split(u';', Qt::SkipEmptyParts)) {
        if (parameter.trimmed().startsWith(kValue, Qt::CaseInsensitive))
            kinds.append(parameter.trimmed().mid(kValue.size()).toUpper());
    }
    return kinds;
}

/// Whether the phone takes the kind of value that the parameters' VALUE gives, where it named
/// the kinds that it takes: a phone that keeps a picture as its bytes does not keep it by the
/// address of its file.
bool takesValueKind(const CPropSupport& property, const QString* parameters)
{
    return std::ranges::all_of(valueKindsGiven(parameters), [&](const QString& kind) {
        return property.SupportsParamValue(u"VALUE"_qs, kind) != 0;
    });
}

/// The same for a phone of 1.1, which names the kinds of value of a property as parameter names
/// "VALUE=kind" of a record of the property's name beside the extension properties.
bool takesValueKind11(const CDataType11* type, const QString& name, const QString* parameters)
{
    const CPropSupport11* record = type ? type->FindMiscProperty(name) : nullptr;
    if (!record || !record->ParamNames)
        return true;
    const QStringList named = record->ParamNames->filter(u"VALUE="_qs);
    return named.isEmpty()
           || std::ranges::all_of(valueKindsGiven(parameters), [&](const QString& kind) {
                  return named.contains(u"VALUE="_qs + kind);
              });
}

std::uint32_t parameterMask(const QString* parameters, std::uint32_t property,
                            std::uint16_t dataType)
{
    if (!parameters || parameters->isEmpty())
        return 0;
    return GetParameterMaskFromNames(*parameters, property, std::int16_t(dataType), false);
}

/// The 1.1 parameter mask of a vCard property; none for a property without one.
std::optional<std::uint32_t> vCardParameters(const CSyncMLSetupAccessor& fields,
                                             std::uint32_t property)
{
    switch (property) {
    case 0x4:
        return fields.GetVCardPhotoParameters();
    case 0x10:
        return fields.GetVCardAdrParameters();
    case 0x20:
        return fields.GetVCardLabelParameters();
    case kTelProperty:
        return fields.GetVCardTelParameters();
    case 0x80:
        return fields.GetVCardEmailParameters();
    case 0x2000:
        return fields.GetVCardLogoParameters();
    case 0x40000:
        return fields.GetVCardSoundParameters();
    case 0x400000:
        return fields.GetVCardKeyParameters();
    default:
        return std::nullopt;
    }
}

/// The bits that the parameters of the property have: the vCalendar mask holds those of the
/// attendee and of the alarm side by side.
std::uint32_t ownParameterBits(std::uint32_t property, std::uint16_t dataType)
{
    std::uint32_t bits = 0;
    for (int bit = 0; bit < 32; ++bit) {
        const std::uint32_t parameter = 1u << bit;
        if (!GetParameterNameById(parameter, property, std::int16_t(dataType)).isEmpty())
            bits |= parameter;
    }
    return bits;
}

/// The 1.1 parameter mask of a property, as far as it holds the property's own parameters; none
/// for a property without one. A mask of 0 declares no parameter, by which the phone takes all.
std::optional<std::uint32_t> declaredParameters(const CSyncMLSetupAccessor& fields,
                                                std::uint16_t dataType, std::uint32_t property)
{
    if (dataType == kVCardType)
        return vCardParameters(fields, property);
    if (property != kAttendee && property != kAudioAlarm)
        return std::nullopt;
    return fields.GetVCalendarParameters() & ownParameterBits(property, dataType);
}

/// Of the parameters, given by the names by which the 1.1 masks know them, those whose bit the
/// property's mask lacks, where the mask holds some. A profile whose phone's parameters were not
/// yet recorded one by one holds the masks alone.
QStringList outsideMask(const CSyncMLSetupAccessor& fields, const QString& name,
                        const QStringList& given, std::uint16_t storeMask)
{
    const std::optional<std::uint16_t> dataType = maskTypeOf(storeMask);
    if (!dataType)
        return {};
    const std::uint32_t id = GetPropertyIdByName(name, std::int16_t(*dataType));
    const std::optional<std::uint32_t> mask = declaredParameters(fields, *dataType, id);
    if (!mask || *mask == 0)
        return {};
    QStringList outside;
    for (const QString& parameter : given) {
        const std::uint32_t bit = GetParameterIdByName(parameter, id, std::int16_t(*dataType));
        if (bit && !(*mask & bit) && !outside.contains(parameter))
            outside.append(parameter);
    }
    return outside;
}

/// The kinds that the parameters give, each once, in capitals: the values of TYPE and the bare
/// kinds of vCard 2.1. Other parameters (`VALUE=URI`, `X-SERVICE-TYPE=...`) and position numbers
/// are no kinds.
QStringList kindsGiven(const QString& parameters)
{
    static const QString kType = u"TYPE="_qs;
    QStringList kinds;
    for (const QString& piece : parameters.split(u';', Qt::SkipEmptyParts)) {
        const QString parameter = piece.trimmed().toUpper();
        QStringList values;
        if (parameter.startsWith(kType))
            values = parameter.mid(kType.size()).split(u',', Qt::SkipEmptyParts);
        else if (!parameter.contains(u'='))
            values = {parameter};
        for (const QString& value : values) {
            bool isNumber = false;
            value.toInt(&isNumber);
            if (!isNumber && !value.isEmpty() && !kinds.contains(value))
                kinds.append(value);
        }
    }
    return kinds;
}

/// The kind that vCard gives a property that names none: a number is for the voice and an
/// e-mail address one of the internet unless they say otherwise, so that a phone that keeps the
/// property keeps it.
bool isImpliedKind(const QString& property, const QString& kind)
{
    return (property.compare(u"TEL"_qs, Qt::CaseInsensitive) == 0 && kind == u"VOICE")
           || (property.compare(u"EMAIL"_qs, Qt::CaseInsensitive) == 0 && kind == u"INTERNET");
}

/// The values that follow `prefix` among the names of a record's parameters, as they stand.
QStringList valuesAfter(const QStringList& names, const QString& prefix)
{
    QStringList values;
    for (const QString& name : names) {
        if (name.startsWith(prefix, Qt::CaseInsensitive))
            values.append(name.mid(prefix.size()));
    }
    return values;
}

/// The values recorded as "TYPE=value" among the names of a record's parameters, in capitals.
QStringList typeValuesAmong(const QStringList& names)
{
    QStringList values = valuesAfter(names, u"TYPE="_qs);
    for (QString& value : values)
        value = value.toUpper();
    return values;
}

/// The declared value that names the most of the kinds given, and no other kind; of equals the
/// first. Empty where none does.
QStringList bestValue(const QStringList& declared, const QStringList& given)
{
    QStringList best;
    for (const QString& value : declared) {
        const QStringList kinds = value.split(u',', Qt::SkipEmptyParts);
        const bool fits = std::ranges::all_of(
            kinds, [&](const QString& kind) { return given.contains(kind.trimmed()); });
        if (fits && kinds.size() > best.size())
            best = kinds;
    }
    for (QString& kind : best)
        kind = kind.trimmed();
    return best;
}

/// Whether two values name the same thing: iCalendar writes a word with a hyphen where
/// vCalendar has a blank ("NEEDS-ACTION", "NEEDS ACTION").
bool isSameValue(const QString& one, const QString& other)
{
    const auto plain = [](const QString& value) {
        return value.trimmed().toUpper().replace(u'-', u' ');
    };
    return plain(one) == plain(other);
}

bool isReservedName(const QString& name)
{
    return name.startsWith(QString::fromUtf16(kDeclaredSizePrefix), Qt::CaseInsensitive)
           || name.startsWith(QString::fromUtf16(kDeclaredValuePrefix), Qt::CaseInsensitive);
}

/// The parameters that a record declares, each as "NAME" or "NAME=value": its parameter names
/// without the values of the property itself and its size.
QStringList parametersAmong(QStringList names)
{
    names.removeIf(&isReservedName);
    return names;
}

/// The name of a declared parameter, in capitals: "RELATED" of "RELATED=END".
QString parameterNameOf(const QString& declared)
{
    return declared.left(declared.indexOf(u'=') < 0 ? declared.size() : declared.indexOf(u'='))
        .trimmed()
        .toUpper();
}

/// The names of the parameters that take a value, other than TYPE, whose values are kinds:
/// "ROLE" and "RSVP" of "ROLE=CHAIR;RSVP=YES".
QStringList parameterNamesOf(const QString& parameters)
{
    QStringList names;
    for (const QString& piece : parameters.split(u';', Qt::SkipEmptyParts)) {
        const QString name = parameterNameOf(piece);
        if (piece.contains(u'=') && name != u"TYPE" && !names.contains(name))
            names.append(name);
    }
    return names;
}

/// Whether a position number, which groups a property with others and says nothing of it.
bool isPositionNumber(const QString& piece)
{
    bool isNumber = false;
    piece.toInt(&isNumber);
    return isNumber;
}

bool isListed(const QStringList& listed, const QString& value)
{
    return std::ranges::any_of(
        listed, [&](const QString& candidate) { return isSameValue(candidate, value); });
}

/// What the phone leaves out of one parameter, given as "NAME=value" or as a bare kind, as the
/// parameters that it declares say: the parameter's name where it names no such parameter, and
/// "NAME=value" where it lists other values of it. Nothing where it keeps the parameter, nor for a
/// kind of a TYPE that it names, which KindsKept reads.
QString parameterLeftOut(const QString& parameter, const QStringList& declared)
{
    static const QString kType = u"TYPE"_qs;
    if (parameter.isEmpty() || isPositionNumber(parameter))
        return {};
    const bool bare = !parameter.contains(u'=');
    const QString name = bare ? kType : parameterNameOf(parameter);
    const bool named = std::ranges::any_of(
        declared, [&](const QString& entry) { return parameterNameOf(entry) == name; });
    if (!named)
        return name;
    if (name == kType)
        return {};
    const QString value = parameter.mid(parameter.indexOf(u'=') + 1).trimmed();
    const QStringList values = valuesAfter(declared, name + u'=');
    return values.isEmpty() || isListed(values, value) ? QString() : name + u'=' + value.toUpper();
}

} // namespace

QStringList CSyncMLSetupHandler::declarationOf(const QString& name, std::uint16_t storeMask) const
{
    QStringList names;
    if (m_devInfVersion && m_devInfVersion->GetMode() == kDevInf12) {
        const CDataStore* store = FindDataStoreByType(storeMask);
        const CPropSupport* property = store ? store->FindPropertyNamed(name) : nullptr;
        for (int i = 0; property && property->Params && i < property->Params->GetSize(); ++i) {
            if (const auto* parameter = property->Params->GetAt<CParamSupport>(i))
                names.append(parameter->ParameterName);
        }
        return names;
    }
    const std::optional<std::uint16_t> dataType = maskTypeOf(storeMask);
    if (!dataType)
        return {};
    const CDataType11* type = FindDataType11ByType(*dataType);
    const CPropSupport11* record = type ? type->FindMiscProperty(name) : nullptr;
    return record && record->ParamNames ? *record->ParamNames : QStringList();
}

QStringList CSyncMLSetupHandler::leftOutByMask(const QString& name, const QStringList& given,
                                               std::uint16_t storeMask) const
{
    if (m_devInfVersion && m_devInfVersion->GetMode() == kDevInf12)
        return {};
    return outsideMask(*m_setup.GetAccessor(), name, given, storeMask);
}

QStringList CSyncMLSetupHandler::declaredTypeValues(const QString& name,
                                                    std::uint16_t storeMask) const
{
    return typeValuesAmong(declarationOf(name, storeMask));
}

CSyncMLSetupHandler::Kinds CSyncMLSetupHandler::KindsKept(const QString& name,
                                                          const QString& parameters,
                                                          std::uint16_t storeMask) const
{
    Kinds kinds;
    QStringList given = kindsGiven(parameters);
    given.removeIf([&](const QString& kind) { return isImpliedKind(name, kind); });
    const QStringList declared = declaredTypeValues(name, storeMask);
    if (declared.isEmpty()) {
        kinds.leftOut = leftOutByMask(name, given, storeMask);
        kinds.kept = given;
        kinds.kept.removeIf([&](const QString& kind) { return kinds.leftOut.contains(kind); });
        return kinds;
    }
    const bool together =
        std::ranges::any_of(declared, [](const QString& value) { return value.contains(u','); });
    const QStringList best = together ? bestValue(declared, given) : QStringList();
    for (const QString& kind : given) {
        const bool kept = together ? best.contains(kind) : declared.contains(kind);
        (kept ? kinds.kept : kinds.leftOut).append(kind);
    }
    return kinds;
}

QStringList CSyncMLSetupHandler::ParametersLeftOut(const QString& name, const QString& parameters,
                                                   std::uint16_t storeMask) const
{
    const QStringList declared = parametersAmong(declarationOf(name, storeMask));
    if (declared.isEmpty())
        return leftOutByMask(name, parameterNamesOf(parameters), storeMask);
    QStringList leftOut;
    for (const QString& piece : parameters.split(u';', Qt::SkipEmptyParts)) {
        const QString left = parameterLeftOut(piece.trimmed(), declared);
        if (!left.isEmpty() && !leftOut.contains(left))
            leftOut.append(left);
    }
    return leftOut;
}

CSyncMLSetupHandler::Kinds CSyncMLSetupHandler::ValuesKept(const QString& name,
                                                           const QString& value,
                                                           std::uint16_t storeMask) const
{
    static const QRegularExpression kSeparators(u"[;,]"_qs);
    const QStringList declared =
        valuesAfter(declarationOf(name, storeMask), QString::fromUtf16(kDeclaredValuePrefix));
    Kinds values;
    for (const QString& piece : value.split(kSeparators, Qt::SkipEmptyParts)) {
        const QString given = piece.trimmed();
        if (given.isEmpty())
            continue;
        const bool kept = declared.isEmpty() || isListed(declared, given);
        (kept ? values.kept : values.leftOut).append(given);
    }
    return values;
}

bool CSyncMLSetupHandler::IsPropertyDeclared(const QString& name, const QString* parameters,
                                             std::uint16_t storeMask) const
{
    if (m_devInfVersion && m_devInfVersion->GetMode() == kDevInf12) {
        const CDataStore* store = FindDataStoreByType(storeMask);
        const bool declaresProperties =
            store
            && ((store->Properties && store->Properties->GetSize() > 0)
                || (store->MiscProperties && store->MiscProperties->GetSize() > 0));
        if (!declaresProperties)
            return true;
        const std::uint32_t id = GetPropertyIdByName(name, std::int16_t(store->DataType));
        if (id == kExtensionProperty)
            return store->FindMiscProperty(name) || store->FindMiscProperty(kEveryExtension);
        const CPropSupport* property = store->FindPropertyNamed(name);
        return property && property->SupportsParams(parameterMask(parameters, id, store->DataType))
               && takesValueKind(*property, parameters);
    }

    const std::optional<std::uint16_t> maskType = maskTypeOf(storeMask);
    if (!maskType)
        return true;
    const std::uint16_t dataType = *maskType;
    const CSyncMLSetupAccessor& fields = *m_setup.GetAccessor();
    const std::uint32_t id = GetPropertyIdByName(name, std::int16_t(dataType));
    const std::uint32_t declared = declaredProperties(fields, dataType);
    if (id == kExtensionProperty || id == 0) {
        // As with the standard properties, a phone that declared none for the type takes all.
        // The masks have no bit for some properties, which a phone names beside the extension
        // properties: they are not extensions, which the wildcard declares.
        const CDataType11* type = FindDataType11ByType(dataType);
        const bool declaresExtensions =
            type && type->MiscProperties && type->MiscProperties->GetSize() > 0;
        if (!declaresExtensions)
            return declared == 0;
        return type->FindMiscProperty(name)
               || (id == kExtensionProperty && type->FindMiscProperty(kEveryExtension));
    }
    if (declared != 0 && !(declared & id))
        return false;
    if (dataType == kVCardType
        && !takesValueKind11(FindDataType11ByType(dataType), name, parameters))
        return false;
    const std::uint32_t wanted = parameterMask(parameters, id, dataType);
    const std::optional<std::uint32_t> mask = declaredParameters(fields, dataType, id);
    if (!wanted || !mask || *mask == 0)
        return true;
    return (*mask & wanted) == wanted;
}

bool CSyncMLSetupHandler::DeclaresProperties(std::uint16_t storeMask) const
{
    if (m_devInfVersion && m_devInfVersion->GetMode() == kDevInf12) {
        const CDataStore* store = FindDataStoreByType(storeMask);
        return store
               && ((store->Properties && store->Properties->GetSize() > 0)
                   || (store->MiscProperties && store->MiscProperties->GetSize() > 0));
    }
    const std::optional<std::uint16_t> dataType = maskTypeOf(storeMask);
    if (!dataType)
        return false;
    const std::uint32_t declared = declaredProperties(*m_setup.GetAccessor(), *dataType);
    const CDataType11* type = FindDataType11ByType(*dataType);
    return declared != 0 || (type && type->MiscProperties && type->MiscProperties->GetSize() > 0);
}

bool CSyncMLSetupHandler::IsPropertyListed(const QString& name, std::uint16_t storeMask) const
{
    if (m_devInfVersion && m_devInfVersion->GetMode() == kDevInf12) {
        const CDataStore* store = FindDataStoreByType(storeMask);
        if (!store)
            return false;
        return store->FindPropertyNamed(name) != nullptr;
    }
    const std::optional<std::uint16_t> dataType = maskTypeOf(storeMask);
    if (!dataType)
        return false;
    const std::uint32_t id = GetPropertyIdByName(name, std::int16_t(*dataType));
    if (id == kExtensionProperty || id == 0) {
        const CDataType11* type = FindDataType11ByType(*dataType);
        return type && type->FindMiscProperty(name) != nullptr;
    }
    return (declaredProperties(*m_setup.GetAccessor(), *dataType) & id) != 0;
}

} // namespace syncmodel
