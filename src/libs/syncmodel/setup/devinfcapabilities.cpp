// What a phone declares it can store, from its device information: the data stores of DevInf
// 1.2 with their properties and parameters, and the lookups that the server asks before it sends
// a record.

#include "syncmodel/setup/devinfrecords.h"

#include "syncmodel/devinf/ctcap12object.h"
#include "syncmodel/devinf/datastoreobject.h"
#include "syncmodel/devinf/propertyobject.h"
#include "syncmodel/devinf/propparamobject.h"
#include "syncmodel/names/vobjectnames.h"

#include <array>
#include <bit>

namespace syncmodel {
namespace {

struct ContentType
{
    const char16_t* ctType;
    const char16_t* verCT;
    std::uint16_t dataType;
};

/// The data type of each preferred receive type (first match), and the capability that each
/// data type reads. A store that prefers iCalendar or vCard 3.0 is a calendar or contacts store
/// all the same: the PC gives it vCalendar 1.0 or vCard 2.1, and reads the capability of that.
constexpr std::array kContentTypes{
    ContentType{u"text/x-vcalendar", u"1.0", 0x11},
    ContentType{u"text/calendar", u"2.0", 0x11},
    ContentType{u"text/x-vcard", u"2.1", 0x2},
    ContentType{u"text/vcard", u"3.0", 0x2},
    ContentType{u"text/plain", u"1.0", 0x8},
    ContentType{u"text/vNote", u"1.1", 0x40},
    ContentType{u"message/x-rfc822", u"1.0", 0x4},
    ContentType{u"application/vnd.omads-email+xml", u"1.2", 0x400},
    ContentType{u"text/x-vbookmark", u"1.0", 0x20},
    ContentType{u"message/rfc822", u"1.0", 0x800},
};

// Compares without regard to case, so "TEXT/CALENDAR" gives 0x11. A type outside the table gives
// 0, which SetFromDevInf still stores as the data type.
std::uint16_t dataTypeOf(const QString& ctType)
{
    for (const ContentType& type : kContentTypes) {
        if (ctType.compare(QString::fromUtf16(type.ctType), Qt::CaseInsensitive) == 0)
            return type.dataType;
    }
    return 0;
}

struct Capability
{
    const char16_t* ctType;
    const char16_t* verCT;
};

/// The capability that a data type reads; none for a data type outside the table.
const Capability* capabilityOf(std::uint16_t dataType)
{
    // Looked up by the whole data type, not bit by bit, which is why 0x11 has a row beside 0x1 and
    // 0x10. A store that prefers text/calendar becomes 0x11 and so reads the text/x-vcalendar 1.0
    // capability, not the 2.0 one.
    static constexpr std::array<std::pair<std::uint16_t, Capability>, 13> kCapabilities{{
        {0x1, {u"text/x-vcalendar", u"1.0"}},
        {0x10, {u"text/x-vcalendar", u"1.0"}},
        {0x11, {u"text/x-vcalendar", u"1.0"}},
        {0x2, {u"text/x-vcard", u"2.1"}},
        {0x4, {u"message/x-rfc822", u"1.0"}},
        {0x8, {u"text/plain", u"1.0"}},
        {0x20, {u"text/x-vbookmark", u"1.0"}},
        {0x40, {u"text/vNote", u"1.1"}},
        {0x100, {u"text/calendar", u"2.0"}},
        {0x200, {u"text/calendar", u"2.0"}},
        {0x300, {u"text/calendar", u"2.0"}},
        {0x400, {u"application/vnd.omads-email+xml", u"1.2"}},
        {0x800, {u"message/rfc822", u"1.0"}},
    }};
    for (const auto& [type, capability] : kCapabilities) {
        if (type == dataType)
            return &capability;
    }
    return nullptr;
}

// The content type is compared without regard to case, the version exactly. A data type without a
// row, such as the 0 of an unknown preferred type, accepts every capability.
bool matches(const CCTCap12Object& capability, std::uint16_t dataType)
{
    const Capability* wanted = capabilityOf(dataType);
    if (!wanted)
        return true;
    return capability.GetCTType().compare(QString::fromUtf16(wanted->ctType), Qt::CaseInsensitive)
               == 0
           && capability.GetVerCT() == QString::fromUtf16(wanted->verCT);
}

/// A declared size or count in the record's 16 bits: larger ones are kept as the largest, and
/// any negative one as "no limit".
std::int16_t limitOf(std::int32_t declared)
{
    if (declared < 0)
        return -1;
    // The cap is applied while the number still has 32 bits: narrowing 40000 directly would give
    // −25536, which would read as "no limit".
    return std::int16_t(std::min<std::int32_t>(declared, CPropSupport::kLargestLimit));
}

template<typename Record>
Record* recordAt(const CBaseSetupArray* list, int index)
{
    return list ? list->GetAt<Record>(index) : nullptr;
}

} // namespace

// Resolves all the kinds that one TYPE value names into a single mask, and keeps the value's own
// text as the name: "CELL,HOME" stays one record. The combined state is updated last, once the
// mask is set. An empty value fails before anything is written.
HRESULT CParamSupport::SetFromTypeValue(const QString& value, std::uint32_t property,
                                        std::uint16_t dataType)
{
    if (value.isEmpty())
        return E_FAIL;
    ParameterMask = GetParameterMaskFromNames(value, property, std::int16_t(dataType), true);
    ParameterName = value;
    UpdateCombined();
    return S_OK;
}

// Keeps a parameter by its own name, with the mask that this name stands for under the given
// property. Its values aren't read here; CPropSupport::SetFromDevInf adds those as separate
// records.
HRESULT CParamSupport::SetFromPropParam(const CPropParamObject* parameter, std::uint32_t property,
                                        std::uint16_t dataType)
{
    if (!parameter)
        return E_FAIL;
    ParameterMask = GetParameterMaskFromNames(parameter->GetParamName(), property,
                                              std::int16_t(dataType), true);
    ParameterName = parameter->GetParamName();
    ParameterType = parameter->GetDataType();
    ParameterDisplayName = parameter->GetDisplayName();
    UpdateCombined();
    return S_OK;
}

HRESULT CPropSupport::SetFromDevInf(const CPropertyObject* property, std::uint16_t dataType)
{
    if (!property)
        return E_FAIL;
    PropertyName = property->GetPropName();
    // Must come before the parameters are read, since their masks are looked up under this
    // identifier.
    PropertyID = GetPropertyIdByName(PropertyName, std::int16_t(dataType));
    PropertyDataType = property->GetDataType();
    MaxPropertySize = limitOf(property->GetMaxSize());
    MaxPropertyOccur = limitOf(property->GetMaxOccur());
    NoTruncate = property->GetNoTruncate() ? 1 : 0;

    const CXMLObjectArray* parameters = property->GetPropParams();
    for (int i = 0; parameters && i < parameters->GetSize(); ++i) {
        const auto* parameter = dynamic_cast<const CPropParamObject*>(parameters->GetAt(i));
        if (!parameter)
            continue;
        // TYPE without values is kept by its name, as other parameters are.
        const bool isType = parameter->GetParamName() == u"TYPE" && !parameter->ValEnum().isEmpty();
        // A TYPE with values yields a record for each non-empty value, carrying that value's bits,
        // and none for the bare name; otherwise one record holds the parameter's name.
        if (isType) {
            for (const QString& value : parameter->ValEnum()) {
                if (value.isEmpty())
                    continue;
                auto record = std::make_unique<CParamSupport>();
                // The result needs no check, as the only failure is an empty value, which was
                // skipped above.
                record->SetFromTypeValue(value, PropertyID, dataType);
                CreateList(Params);
                Params->Add(std::move(record));
            }
        } else {
            auto record = std::make_unique<CParamSupport>();
            record->SetFromPropParam(parameter, PropertyID, dataType);
            CreateList(Params);
            Params->Add(std::move(record));
        }
        // Each value that the phone names is also a record of its own, "NAME=value", which
        // stands for no bit of the masks: the kinds of TYPE by their names too, since a kind may
        // stand for no bit, and which kinds one value names together.
        for (const QString& value : parameter->ValEnum()) {
            if (value.isEmpty())
                continue;
            auto named = std::make_unique<CParamSupport>();
            // For TYPE with the values "cell" and "home", the list ends up as "cell", "home",
            // "TYPE=CELL", "TYPE=HOME". The first two serve the mask lookups, the last two
            // SupportsParamValue.
            named->ParameterName = parameter->GetParamName() + u'=' + value.toUpper();
            CreateList(Params);
            Params->Add(std::move(named));
        }
    }
    // The values that the phone keeps of the property itself, which stand for no bit either.
    for (const QString& value : property->ValEnum()) {
        if (value.isEmpty())
            continue;
        auto kept = std::make_unique<CParamSupport>();
        kept->ParameterName = QString::fromUtf16(kDeclaredValuePrefix) + value.toUpper();
        CreateList(Params);
        Params->Add(std::move(kept));
    }
    return S_OK;
}

// Wants exactly this mask, not an overlap: a record holding 0x3 isn't found by 0x1. SupportsParams
// is the query that looks at single bits.
CParamSupport* CPropSupport::FindParam(std::uint32_t mask) const
{
    for (int i = 0; Params && i < Params->GetSize(); ++i) {
        CParamSupport* parameter = recordAt<CParamSupport>(Params.get(), i);
        if (parameter && parameter->ParameterMask == mask)
            return parameter;
    }
    return nullptr;
}

// Strikes out the bits that each record covers until none is left, so several records may satisfy
// the request together: for 0x5, a record with 0x1 leaves 0x4, and another with 0x4 completes it.
// This doesn't show that one record holds them all.
int CPropSupport::SupportsParams(std::uint32_t mask) const
{
    if (mask == 0)
        return 1;
    for (int i = 0; Params && i < Params->GetSize(); ++i) {
        const CParamSupport* parameter = recordAt<CParamSupport>(Params.get(), i);
        if (!parameter)
            continue;
        mask &= ~parameter->ParameterMask;
        if (mask == 0)
            return 1;
    }
    return 0;
}

// Answers 0 only when the phone lists values for this parameter and the asked one isn't among
// them. With "RELATED=START" alone on record, END gives 0; with no "RELATED=" record the phone
// hasn't restricted the values, so the answer is 1.
int CPropSupport::SupportsParamValue(const QString& name, const QString& value) const
{
    const QString prefix = name.toUpper() + u'=';
    bool named = false;
    for (int i = 0; Params && i < Params->GetSize(); ++i) {
        const CParamSupport* parameter = recordAt<CParamSupport>(Params.get(), i);
        if (!parameter || !parameter->ParameterName.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        if (parameter->ParameterName.mid(prefix.size()).compare(value, Qt::CaseInsensitive) == 0)
            return 1;
        named = true;
    }
    return named ? 0 : 1;
}

int CPropSupport::HasCombinedParam() const
{
    for (int i = 0; Params && i < Params->GetSize(); ++i) {
        const CParamSupport* parameter = recordAt<CParamSupport>(Params.get(), i);
        if (parameter && parameter->SeveralBits)
            return 1;
    }
    return 0;
}

// Fills the store from its declaration, then adds the properties of the capabilities that match
// its data type. Properties are appended to whatever lists the record already holds. A failure
// returns at once and leaves the fields and properties read so far in place.
HRESULT CDataStore::SetFromDevInf(const CDataStoreObject* store)
{
    if (!store)
        return E_FAIL;
    Name = store->GetSourceRef();
    Hierarchical = store->GetSupportHierarchicalSync() ? 1 : 0;
    // Set before the capabilities are read, because it decides which of them match and how
    // property names are resolved.
    DataType = dataTypeOf(store->GetRxPrefCTType());
    MaxGUIDSize = store->GetMaxGUIDSize();

    const CXMLObjectArray* capabilities = store->GetCTCapList();
    if (!capabilities || capabilities->GetSize() == 0)
        return S_OK;

    // Cleared only once there are capabilities to judge by; a store without them returns above
    // with its field level untouched. One matching capability with field level is enough to set
    // it.
    FieldLevel = 0;
    for (int i = 0; i < capabilities->GetSize(); ++i) {
        const auto* capability = dynamic_cast<const CCTCap12Object*>(capabilities->GetAt(i));
        if (!capability || !matches(*capability, DataType))
            continue;
        if (capability->GetFieldLevel())
            FieldLevel = 1;
        const CXMLObjectArray* properties = capability->GetProperties();
        for (int j = 0; properties && j < properties->GetSize(); ++j) {
            auto record = std::make_unique<CPropSupport>();
            // An entry that isn't a property object arrives as null and fails the whole store
            // rather than being skipped.
            if (record->SetFromDevInf(dynamic_cast<const CPropertyObject*>(properties->GetAt(j)),
                                      DataType)
                < 0)
                return E_FAIL;
            // Only extension properties go to the other list. A name that resolves to 0 stays in
            // Properties, where FindPropertyNamed searches for it by name.
            auto& list = record->PropertyID == kExtensionProperty ? MiscProperties : Properties;
            CreateList(list);
            list->Add(std::move(record));
        }
    }
    return S_OK;
}

CPropSupport* CDataStore::FindProperty(std::uint32_t identifier) const
{
    for (int i = 0; Properties && i < Properties->GetSize(); ++i) {
        CPropSupport* property = recordAt<CPropSupport>(Properties.get(), i);
        if (property && property->PropertyID == identifier)
            return property;
    }
    return nullptr;
}

// Follows the split made when the store was filled: extension names are sought in MiscProperties,
// numbered ones by identifier, and the rest by name. Null means that the store didn't declare the
// property.
CPropSupport* CDataStore::FindPropertyNamed(const QString& name) const
{
    const std::uint32_t identifier = GetPropertyIdByName(name, std::int16_t(DataType));
    if (identifier == kExtensionProperty)
        return FindMiscProperty(name);
    if (identifier != 0)
        return FindProperty(identifier);
    // Unnumbered properties all share identifier 0, so the name has to tell them apart.
    for (int i = 0; Properties && i < Properties->GetSize(); ++i) {
        CPropSupport* property = recordAt<CPropSupport>(Properties.get(), i);
        if (property && property->PropertyID == 0
            && property->PropertyName.compare(name, Qt::CaseInsensitive) == 0)
            return property;
    }
    return nullptr;
}

CPropSupport* CDataStore::FindMiscProperty(const QString& name) const
{
    for (int i = 0; MiscProperties && i < MiscProperties->GetSize(); ++i) {
        CPropSupport* property = recordAt<CPropSupport>(MiscProperties.get(), i);
        if (property && property->PropertyName.compare(name, Qt::CaseInsensitive) == 0)
            return property;
    }
    return nullptr;
}

// Matches a whole entry and its case, unlike the property lookups: a record with only "TYPE=HOME"
// has no parameter name "TYPE".
int CPropSupport11::HasParamName(const QString& name) const
{
    return ParamNames && ParamNames->contains(name) ? 1 : 0;
}

std::int32_t CPropSupport11::DeclaredSize() const
{
    const QString prefix = QString::fromUtf16(kDeclaredSizePrefix);
    // A record without parameter names is read as an empty list and falls through to −1.
    for (const QString& name : ParamNames ? *ParamNames : QStringList()) {
        if (!name.startsWith(prefix))
            continue;
        bool isNumber = false;
        const std::int32_t size = name.mid(prefix.size()).toInt(&isNumber);
        // An entry that isn't a number, doesn't fit in an int or isn't above zero is passed over,
        // and the search goes on to the next one.
        if (isNumber && size > 0)
            return size;
    }
    return -1;
}

// Finds more than extension properties: a property with a bit is listed here too when the phone
// declares something beyond that bit. Null for such a property therefore doesn't mean that the
// phone lacks it.
CPropSupport11* CDataType11::FindMiscProperty(const QString& name) const
{
    for (int i = 0; MiscProperties && i < MiscProperties->GetSize(); ++i) {
        CPropSupport11* property = recordAt<CPropSupport11>(MiscProperties.get(), i);
        if (property && property->PropertyName.compare(name, Qt::CaseInsensitive) == 0)
            return property;
    }
    return nullptr;
}

} // namespace syncmodel
