// A phone contact as a vCard entry.

#include "sync/engines/phone/engine/synchapp.h"
#include "sync/engines/phone/engine/texts.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/compoundvalue.h"
#include "syncmodel/vobject/data.h"

namespace phoneengine {

using namespace syncmodel;

namespace {

// The same bit that BuildContactFieldMap tests, so that the general number it leaves in place is
// the one written here.
constexpr std::uint16_t kUseOtherTel = 0x1;

// How the phone's text becomes a property value: as it is, as the first part of a name, as one
// part of an address, or with its line ends made CR LF.
enum class Shape { Plain, Name, Address, Lines };

void addProperty(CEntry& entry, const QString& name, const QString& parameters,
                 const QString& value)
{
    entry.GetData()->AddProperty(std::make_unique<CvProperty>(name, parameters, value));
}

/// Every line end a CR LF.
QString crLfLines(const QString& text)
{
    // Pairs are first reduced to LF, otherwise the second replacement would turn CR LF into CR CR
    // LF. A CR that stands alone is left as it is.
    QString lines = text;
    lines.replace(u"\r\n"_qs, u"\n"_qs);
    lines.replace(u'\n', u"\r\n"_qs);
    return lines;
}

} // namespace

// Rebuilds the shared field map, then adds one property for each field that has a slot and a
// value. On a failure the entry may already hold some properties. The checksum is written only
// when an N property is added, so the caller must give it a starting value.
HRESULT CSynchApp::ReadContactRecord(phone::IPhoneContact* contact, CEntry* entry,
                                     std::uint32_t* checksum, bool* incomplete)
{
    // Set before the first return, so the caller's flag has a defined value even without a
    // contact.
    if (incomplete)
        *incomplete = false;
    if (!contact)
        return E_FAIL;
    if (const HRESULT built = BuildContactFieldMap(contact); built < 0)
        return built;
    const ContactFieldMap& map = m_fieldMap;
    const bool keepEmpty = mainSettings().GetTrueCompositeFields() != 0;
    struct Field
    {
        std::int32_t index;
        const char16_t* name;
        const char16_t* parameters;
        Shape shape;
        /// A failed read of the field ends the conversion; of another field, it leaves the
        /// contact incomplete.
        bool needed;
    };
    // With the option clear, the first table entry for TEL gets index 0 and is skipped, as the map
    // has offered that number a typed slot.
    const bool otherTel = phoneLimits().GetDataOptions() & kUseOtherTel;
    // The order here is the order of the properties in the entry. N must stay first, since the
    // checksum is taken right after it is added.
    const Field fields[] = {
        {map.name, u"N", u"", Shape::Name, true},
        {map.address, u"ADR", u"", Shape::Address, true},
        {otherTel ? map.general[0] : 0, u"TEL", u"", Shape::Plain, false},
        {map.work[0], u"TEL", u"WORK", Shape::Plain, false},
        {map.home[0], u"TEL", u"HOME", Shape::Plain, false},
        {map.mobile, u"TEL", u"CELL", Shape::Plain, false},
        {map.fax, u"TEL", u"FAX", Shape::Plain, false},
        {map.work[1], u"TEL", u"WORK;2", Shape::Plain, false},
        {map.home[1], u"TEL", u"HOME;2", Shape::Plain, false},
        {map.homeMobile, u"TEL", u"CELL;HOME", Shape::Plain, false},
        {map.car, u"TEL", u"CAR", Shape::Plain, false},
        {map.email, u"EMAIL", u"", Shape::Plain, false},
        {map.web, u"URL", u"", Shape::Plain, false},
        {map.note, u"NOTE", u"", Shape::Lines, false},
        {map.reading, u"SOUND", u"X-IRMC-N", Shape::Name, true},
    };
    for (const Field& field : fields) {
        // The phone has no such field, so the entry gets no property for it.
        if (field.index == 0)
            continue;
        QString text;
        // Without an `incomplete` flag the caller could not learn of a gap, so then a failure of
        // an optional field ends the conversion too.
        if (const HRESULT got = contact->fieldValue(field.index, text); got < 0) {
            // Left out, the field would read as emptied and be emptied on the other side.
            if (field.needed || !incomplete)
                return got;
            *incomplete = true;
            continue;
        }
        QString value = text;
        if (field.shape == Shape::Name) {
            // The phone keeps a name as one text, so all of it goes into the first component and
            // the second stays empty. The reading in SOUND is built the same way. Line feeds
            // become spaces.
            CvCompoundValue name(5, keepEmpty);
            name.SetComponent(0, QString(text).replace(u'\n', u' '));
            name.SetComponent(1, {});
            if (!name.Join(value, true))
                continue;
        } else if (field.shape == Shape::Address) {
            // The whole address goes into component 2, the street in a vCard ADR, and the other
            // six are empty. Line ends are converted after joining.
            CvCompoundValue address(7, keepEmpty);
            for (int component = 0; component < 7; ++component)
                address.SetComponent(component, component == 2 ? text : QString());
            if (!address.Join(value, true))
                continue;
            value = crLfLines(value);
        } else if (field.shape == Shape::Lines) {
            value = crLfLines(text);
        }
        if (value.isEmpty())
            continue;
        addProperty(*entry, QString::fromUtf16(field.name), QString::fromUtf16(field.parameters),
                    value);
        // The hash is taken before the later properties are added, so a changed number or note
        // leaves it the same.
        if (std::u16string_view(field.name) == u"N")
            *checksum = entry->GetData()->GetHash();
    }
    // S_FALSE tells the caller that the read succeeded but the entry holds no property.
    return entry->GetData()->GetCount() == 0 ? S_FALSE : S_OK;
}

} // namespace phoneengine
