// Addresses to and from vCard 2.1 entries, and notepad pages to and from vNotes.

#include "sync/engines/organizer/engine/synchapp.h"

#include "sync/engines/organizer/text/orgtext.h"
#include "sync/engines/organizer/text/rtftext.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/text/halfwidth.h"
#include "syncmodel/vobject/compoundvalue.h"
#include "syncmodel/vobject/parameters.h"
#include "syncmodel/vobject/privacy.h"

#include "platform/codepage.h"

#include <array>
#include <set>
#include <span>

namespace org50 {

using namespace organizer;
using namespace syncmodel;

namespace {

constexpr std::int32_t kPrivateField = 1;
constexpr std::int32_t kCategoriesField = 2;
constexpr std::int32_t kBirthdayField = 124;
constexpr std::int32_t kAnniversaryField = 125;
constexpr std::int32_t kNoteField = 23;
constexpr std::int32_t kPhoneticNameField = 43;
constexpr std::int32_t kPhoneticCompanyField = 44;
// The lower limit for both BDAY and X-ANNIVERSARY, in both directions: an earlier year is neither
// sent by ReadAddress nor stored by WriteAddress.
constexpr int kEarliestBirthdayYear = 1900;

// The place in the array is the component number within N, so the order matters and not the size
// of the numbers: field 8 is component 0, field 7 component 1, field 45 component 2. ReadAddress
// and WriteAddress share these arrays, so one change here moves a part in both directions.
constexpr std::int32_t kNameFields[] = {8, 7, 45, 9, 46};
constexpr std::int32_t kCompanyFields[] = {11, 47};
// The five parts start at component 2 of the seven in ADR: field 12 goes to component 2 and field
// 16 to component 6. Components 0 and 1 have no field, so they are never filled on reading and are
// ignored on writing.
constexpr std::int32_t kWorkAddressFields[] = {12, 13, 14, 15, 16};
constexpr std::int32_t kHomeAddressFields[] = {26, 27, 28, 29, 30};

/// A telephone, e-mail or web property and its field, in the order they are read.
struct NumberProperty
{
    const char16_t* name;
    const char16_t* parameters;
    std::int32_t field;
};

// Each row has to agree with telField or mailOrWebField, which map the same properties back to
// fields on writing. For example, WORK;FAX;2 stands for field 62 here, and telField gives 62 for a
// second fax at work. A row changed on one side only would send a number out of one field and
// bring it back into another.
constexpr NumberProperty kNumberProperties[] = {
    {u"TEL", u"", 111},        {u"TEL", u"WORK", 17},       {u"TEL", u"HOME", 31},
    {u"TEL", u"CELL", 99},     {u"TEL", u"FAX", 113},       {u"TEL", u"WORK;FAX", 19},
    {u"TEL", u"HOME;FAX", 33}, {u"TEL", u"PAGER", 101},     {u"TEL", u"WORK;2", 60},
    {u"TEL", u"HOME;2", 85},   {u"TEL", u"WORK;FAX;2", 62}, {u"TEL", u"CAR", 97},
    {u"TEL", u"WORK;3", 74},   {u"TEL", u"HOME;3", 92},     {u"TEL", u"WORK;FAX;3", 76},
    {u"EMAIL", u"", 120},      {u"EMAIL", u"WORK", 20},     {u"EMAIL", u"HOME", 34},
    {u"EMAIL", u"WORK;2", 64}, {u"EMAIL", u"WORK;3", 78},   {u"URL", u"", 121},
    {u"URL", u"WORK", 49},     {u"URL", u"HOME", 51},       {u"URL", u"WORK;2", 65},
    {u"URL", u"WORK;3", 79},
};

/// Plain text properties of instance 1 and their fields.
struct TextProperty
{
    const char16_t* name;
    std::int32_t field;
};

QString cleaned(QString text)
{
    // Only the pair of carriage return and line feed becomes a space; a lone line feed stays. The
    // parameter is a copy, so the caller's text is unchanged.
    return text.replace(u"\r\n"_qs, u" "_qs);
}

void add(CEntry& entry, const QString& name, const QString& parameters, const QString& value)
{
    // The entry's data takes ownership of the new property.
    entry.GetData()->AddProperty(std::make_unique<CvProperty>(name, parameters, value));
}

/// The field of a TEL property, or -1 for one that is not kept.
std::int32_t telField(std::int16_t kind, std::int16_t location, int instance)
{
    // One row for a kind and instance, with the field for each location; -1 marks a combination
    // that has no field.
    struct Row
    {
        std::int16_t kind;
        int instance;
        std::int32_t work;
        std::int32_t home;
        std::int32_t none;
    };
    // A kind and instance without a row, such as a fourth voice number, also ends in -1. A pager
    // goes to 101 whatever its location, while a cell or car number has a field only when it
    // carries neither the work nor the home location. A second fax is kept for work (62) but not
    // for home.
    static constexpr Row kRows[] = {
        {kTelVoice, 1, 17, 31, 111}, {kTelVoice, 2, 60, 85, -1},    {kTelVoice, 3, 74, 92, -1},
        {kTelFax, 1, 19, 33, 113},   {kTelFax, 2, 62, -1, -1},      {kTelFax, 3, 76, -1, -1},
        {kTelCell, 1, -1, -1, 99},   {kTelPager, 1, 101, 101, 101}, {kTelCar, 1, -1, -1, 97},
    };
    for (const Row& row : kRows) {
        if (row.kind == kind && row.instance == instance)
            return location == kLocationWork   ? row.work
                   : location == kLocationHome ? row.home
                                               : row.none;
    }
    return -1;
}

/// The field of an EMAIL or URL property, or -1.
std::int32_t mailOrWebField(bool mail, std::int16_t location, int instance)
{
    // The first address has a field for every location: a first home e-mail gives 34, and one with
    // neither location gives 120. Second and third ones exist for work only, so a second home
    // e-mail gives -1 and WriteAddress sets it aside for the spare fields.
    if (instance == 1)
        return location == kLocationWork   ? (mail ? 20 : 49)
               : location == kLocationHome ? (mail ? 34 : 51)
                                           : (mail ? 120 : 121);
    if (location != kLocationWork)
        return -1;
    if (instance == 2)
        return mail ? 64 : 65;
    if (instance == 3)
        return mail ? 78 : 79;
    return -1;
}

/// The fields that take an e-mail or web address that has no field of its own, in the order
/// they are filled: the second and third business ones.
constexpr std::array<std::int32_t, 2> kSpareMailFields{64, 78};
constexpr std::array<std::int32_t, 2> kSpareWebFields{65, 79};

/// Puts each address that found no field of its own into the first spare field that the entry
/// leaves free, so that it is kept, if as a business one.
void storeInSpareFields(const CRecordTarget& target, const QStringList& addresses,
                        std::span<const std::int32_t> spares, std::set<std::int32_t>& taken)
{
    // The iterator is never reset, so the addresses fill the spares in order. With 64 already
    // taken and two addresses waiting, the first goes to 78 and the second finds no spare left.
    auto spare = spares.begin();
    for (const QString& address : addresses) {
        while (spare != spares.end() && taken.contains(*spare))
            ++spare;
        // Once the spares run out, the remaining addresses are dropped without a report.
        if (spare == spares.end())
            return;
        target.setText(*spare, address);
        // Marking the field makes the search above step past it; otherwise the next address would
        // overwrite this one.
        taken.insert(*spare);
    }
}

std::optional<OrgDate> birthdayDate(const QString& value)
{
    // An empty value is a valid answer, the empty date, which WriteAddress stores in the field. No
    // result at all means that the value is unusable and the field must be left as it is. Callers
    // rely on this difference.
    if (value.isEmpty())
        return emptyOrgDate();
    const QString basic = BasicIsoDateText(value);
    // Eight characters are the least that hold a full year, month and day, so a shortened date
    // such as 199005 is refused before parsing.
    if (basic.size() < 8)
        return std::nullopt;
    CDateTime date;
    ParseIsoDateTimeAsIs(&basic, date);
    if (!date.IsValid() || date.GetYear() < kEarliestBirthdayYear)
        return std::nullopt;
    return DateTimeToOrgDate(date.GetDate());
}

} // namespace

// Lists the date properties that WriteAddress will skip, by running the same birthdayDate check.
// An empty value is not listed, since it is written as the empty date; a BDAY of 18991231 is
// listed, because its year is below the limit. Each name appears once, even if several of its
// values fail.
QStringList CSynchApp::DatesNotKept(const CEntry& entry)
{
    QStringList names;
    for (const auto& property : entry.GetData()->Properties()) {
        const QString& name = property->GetName();
        const bool isDate = name == u"BDAY"_qs || name == u"X-ANNIVERSARY"_qs;
        if (isDate && !birthdayDate(property->GetValue()) && !names.contains(name))
            names << name;
    }
    return names;
}

// Returns 0 when the entry holds at least one property at the end, and 1 when the record has no
// unique id or nothing was added. Fields are turned into properties in a fixed order by the three
// helpers below, which leave out what is empty or out of range.
int CSynchApp::ReadAddress(OrgHandle record, CEntry& entry)
{
    const std::optional<OrgUniqueId> id = fields().uniqueId(record);
    if (!id)
        return 1;
    entry.SetUid(
        std::make_unique<CvProperty>(u"UID"_qs, QString(), FormatUniqueId(*id, notesMode())));
    // WriteAddress takes the same setting when it splits compound values, so joining and splitting
    // follow one rule about empty components.
    const bool keepEmpty = mainSettings().GetTrueCompositeFields() != 0;
    // Builds one property from several fields. Here count is the number of components in the
    // property and first is the component that receives the first field, so a call with 7 and 2
    // puts five fields into components 2 to 6.
    const auto compound = [&](const QString& name, const QString& parameters, int count, int first,
                              std::span<const std::int32_t> parts) {
        CvCompoundValue value(count, keepEmpty);
        for (std::size_t index = 0; index < parts.size(); ++index) {
            // A field that can't be read leaves its component unset, which is not the same as
            // setting it to an empty text.
            if (const std::optional<QString> text = fields().text(record, parts[index]))
                value.SetComponent(first + int(index), *text);
        }
        QString joined;
        // Join decides whether there is anything to send; if it declines, the property is left out
        // altogether.
        if (value.Join(joined, true))
            add(entry, name, parameters, joined);
    };
    const auto text = [&](const QString& name, const QString& parameters, std::int32_t field) {
        // An unreadable field and an empty one are treated alike: no property.
        const QString value = fields().text(record, field).value_or(QString());
        if (!value.isEmpty())
            add(entry, name, parameters, value);
    };
    const auto date = [&](const QString& name, std::int32_t field) {
        const OrgDate value = fields().date(record, field).value_or(emptyOrgDate());
        const CDateTime time = OrgDateToDateTime(value);
        // Only the first eight characters, the date without its time, are sent; birthdayDate needs
        // at least that many to accept the value again.
        if (time.IsValid() && time.GetYear() >= kEarliestBirthdayYear && IsDateInRange(time))
            add(entry, name, QString(), time.Format().left(8));
    };
    compound(u"N"_qs, QString(), 5, 0, kNameFields);
    compound(u"ORG"_qs, QString(), 2, 0, kCompanyFields);
    text(u"TITLE"_qs, QString(), 10);
    compound(u"ADR"_qs, u"WORK"_qs, 7, 2, kWorkAddressFields);
    compound(u"ADR"_qs, u"HOME"_qs, 7, 2, kHomeAddressFields);
    for (const NumberProperty& number : kNumberProperties)
        text(QString::fromUtf16(number.name), QString::fromUtf16(number.parameters), number.field);
    date(u"BDAY"_qs, kBirthdayField);
    text(u"NOTE"_qs, QString(), kNoteField);
    if (library().environment().IsJapanese()) {
        // The record has a single phonetic name, so all of it goes into component 0. WriteAddress
        // joins the non-blank components with spaces, so the empty second component adds nothing
        // on the way back.
        CvCompoundValue name(5, keepEmpty);
        if (const std::optional<QString> phonetic = fields().text(record, kPhoneticNameField))
            name.SetComponent(0, *phonetic);
        name.SetComponent(1, QString());
        QString joined;
        if (name.Join(joined, true))
            add(entry, u"SOUND"_qs, u"X-IRMC-N"_qs, joined);
        CvCompoundValue company(1, keepEmpty);
        if (const std::optional<QString> phonetic = fields().text(record, kPhoneticCompanyField))
            company.SetComponent(0, *phonetic);
        if (company.Join(joined, true))
            add(entry, u"SOUND"_qs, u"X-IRMC-ORG"_qs, joined);
    }
    text(u"X-ASSISTANT"_qs, QString(), 94);
    text(u"X-ASSISTANT-TEL"_qs, QString(), 103);
    text(u"X-SPOUSE"_qs, QString(), 24);
    date(u"X-ANNIVERSARY"_qs, kAnniversaryField);
    text(u"X-CHILDREN"_qs, QString(), 25);
    // Only the first category of the list is sent, and WriteAddress in turn stores a list of one.
    const QString category = fields().firstOfList(record, kCategoriesField).value_or(QString());
    if (!category.isEmpty())
        add(entry, u"X-CATEGORIES"_qs, QString(), category);
    // Without a readable flag no X-CLASS is sent, so the receiver is not told PUBLIC by mistake;
    // any number other than 0 counts as PRIVATE.
    if (const std::optional<std::int32_t> flag = fields().number(record, kPrivateField))
        add(entry, u"X-CLASS"_qs, QString(), *flag ? u"PRIVATE"_qs : u"PUBLIC"_qs);
    text(u"X-NICKNAME"_qs, QString(), 123);
    return entry.GetData()->GetCount() > 0 ? 0 : 1;
}

// Walks the properties once and sets the matching fields on the target. A property that the entry
// lacks causes no call, so its field is not touched here. E-mail and web addresses without a field
// of their own are collected during the walk and placed after it.
void CSynchApp::WriteAddress(CEntry& entry, const CRecordTarget& target)
{
    const bool keepEmpty = mainSettings().GetTrueCompositeFields() != 0;
    // The reverse of compound in ReadAddress, with the same count and first. The last argument is
    // the index of the one part that keeps its line breaks, or -1 for none; in the others each
    // break becomes a space.
    const auto parts = [&](const CvProperty& property, int count, int first,
                           std::span<const std::int32_t> fieldsOfParts, int keepBreaksAt) {
        const CvCompoundValue value(count, keepEmpty, &property.GetValue());
        for (std::size_t index = 0; index < fieldsOfParts.size(); ++index) {
            QString part;
            // A component that the value doesn't supply is skipped, so its field is not
            // overwritten with an empty text.
            if (!value.GetComponent(first + int(index), part))
                continue;
            target.setText(fieldsOfParts[index], int(index) == keepBreaksAt ? part : cleaned(part));
        }
    };
    static constexpr TextProperty kSimpleTexts[] = {
        {u"X-ASSISTANT", 94}, {u"X-ASSISTANT-TEL", 103}, {u"X-SPOUSE", 24}, {u"X-CHILDREN", 25}};
    // The e-mail and web fields written so far. Both kinds can share one set because their field
    // numbers never coincide.
    std::set<std::int32_t> takenFields;
    QStringList homelessMail;
    QStringList homelessWeb;
    const CvData& data = *entry.GetData();
    for (int index = 0; index < data.GetCount(); ++index) {
        const CvProperty& property = *data.GetAt(index);
        const QString& name = property.GetName();
        const QString& value = property.GetValue();
        const int instance = GetPositionIndex(property);
        const std::int16_t location = GetLocationType(property.GetParameters());
        if (name == u"N"_qs && instance == 1) {
            parts(property, 5, 0, kNameFields, -1);
        } else if (name == u"ORG"_qs && instance == 1) {
            parts(property, 2, 0, kCompanyFields, -1);
        } else if (name == u"TITLE"_qs && instance == 1) {
            target.setText(10, cleaned(value));
        } else if (name == u"ADR"_qs && instance == 1 && location != kLocationNone) {
            // An ADR without a location does not get this far, and any location other than work
            // goes to the home fields. The final 0 keeps the line breaks of field 12 or 26, so a
            // street of several lines survives.
            parts(property, 7, 2,
                  location == kLocationWork ? std::span<const std::int32_t>(kWorkAddressFields)
                                            : std::span<const std::int32_t>(kHomeAddressFields),
                  0);
        } else if (name == u"TEL"_qs) {
            const std::int32_t field =
                telField(GetTelType(property.GetParameters()), location, instance);
            // A number without a field is dropped here; unlike e-mail and web addresses, it gets
            // no spare field.
            if (field > 0)
                target.setText(field, cleaned(value));
        } else if (name == u"EMAIL"_qs || name == u"URL"_qs) {
            const bool mail = name == u"EMAIL"_qs;
            const std::int32_t field = mailOrWebField(mail, location, instance);
            if (field > 0) {
                target.setText(field, cleaned(value));
                // The field is claimed even when the value is empty, so no spare address is put
                // where the entry asks for an empty one.
                takenFields.insert(field);
            } else if (!value.isEmpty()) {
                (mail ? homelessMail : homelessWeb) << cleaned(value);
            }
        } else if (name == u"NOTE"_qs && instance == 1) {
            // The text is passed on uncleaned, so a note keeps its line breaks.
            target.setText(kNoteField, value);
        } else if (name == u"BDAY"_qs || name == u"X-ANNIVERSARY"_qs) {
            // A value whose first eight characters are not a date writes nothing.
            if (const std::optional<OrgDate> date = birthdayDate(value))
                target.setDate(name == u"BDAY"_qs ? kBirthdayField : kAnniversaryField, *date);
        } else if (name == u"X-CATEGORIES"_qs && instance == 1) {
            target.setList(kCategoriesField, {cleaned(value)});
        } else if (name == u"X-CLASS"_qs) {
            // An empty class says nothing about privacy, so the flag keeps its value instead of
            // becoming public.
            if (!value.isEmpty())
                target.setNumber(kPrivateField, syncmodel::IsPrivateClass(value) ? 1 : 0);
        } else if (name == u"X-NICKNAME"_qs) {
            target.setText(123, cleaned(value));
        } else if (name == u"SOUND"_qs && library().environment().IsJapanese()) {
            const CvCompoundValue sound(5, keepEmpty, &value);
            if (property.GetParameters().contains(u"X-IRMC-N"_qs, Qt::CaseInsensitive)) {
                // Blank components are left out so that no double spaces arise: components "A",
                // "", "B" become "A B" before the change to half width.
                QStringList pieces;
                for (int part = 0; part < 5; ++part) {
                    QString piece;
                    if (sound.GetComponent(part, piece) && !piece.trimmed().isEmpty())
                        pieces << piece.trimmed();
                }
                target.setText(kPhoneticNameField,
                               syncmodel::ToHalfWidthKatakana(pieces.join(u' ')));
            } else if (property.GetParameters().contains(u"X-IRMC-ORG"_qs, Qt::CaseInsensitive)) {
                // If the value has no component 0, the text stays empty and is still written to
                // the field.
                QString first;
                sound.GetComponent(0, first);
                target.setText(kPhoneticCompanyField, syncmodel::ToHalfWidthKatakana(first));
            }
        } else if (instance == 1) {
            // Reached by every property that no branch above accepted, provided it is a first
            // instance. A name outside the table matches nothing and is ignored.
            for (const TextProperty& simple : kSimpleTexts) {
                if (name == QString::fromUtf16(simple.name))
                    target.setText(simple.field, cleaned(value));
            }
        }
    }
    // This has to wait for the end of the walk: a later property may still claim 64 or 65 by
    // right, and an address placed there earlier would then be overwritten.
    storeInSpareFields(target, homelessMail, kSpareMailFields, takenFields);
    storeInSpareFields(target, homelessWeb, kSpareWebFields, takenFields);
}

namespace {

constexpr std::int32_t kPageTitleField = 6;
constexpr std::int32_t kPageBodyField = 7;
constexpr std::int32_t kPageDateField = 12;

} // namespace

// Follows the same return rule as ReadAddress. The title and the date are added whenever their
// fields can be read, even if the title is empty, while an empty body is left out.
int CSynchApp::ReadNotePad(OrgHandle record, CEntry& entry)
{
    const std::optional<OrgUniqueId> id = fields().uniqueId(record);
    if (!id)
        return 1;
    entry.SetUid(
        std::make_unique<CvProperty>(u"UID"_qs, QString(), FormatUniqueId(*id, notesMode())));
    if (const std::optional<QString> title = fields().text(record, kPageTitleField))
        add(entry, u"SUBJECT"_qs, QString(), *title);
    if (const std::optional<OrgDate> date = fields().date(record, kPageDateField))
        add(entry, u"DATE"_qs, QString(), FormatOrgDate(*date));
    // The body is fetched as raw bytes because it may be RTF, which has to be parsed before any
    // decoding. If the conversion gives nothing, the bytes are taken as plain text in the system
    // code page.
    if (const std::optional<QByteArray> body = fields().textBytes(record, kPageBodyField);
        body && !body->isEmpty()) {
        const std::optional<QString> plain = RtfToPlainText(*body);
        add(entry, u"BODY"_qs, QString(),
            plain && !plain->isEmpty() ? *plain : platform::fromSystemCodePage(*body));
    }
    return entry.GetData()->GetCount() > 0 ? 0 : 1;
}

// Writes back the title and the body only. The DATE that ReadNotePad sends has no branch here, so
// a received one is ignored. Both texts keep their line breaks.
void CSynchApp::WriteNotePad(CEntry& entry, const CRecordTarget& target)
{
    const CvData& data = *entry.GetData();
    for (int index = 0; index < data.GetCount(); ++index) {
        const CvProperty& property = *data.GetAt(index);
        if (property.GetName() == u"SUBJECT"_qs)
            target.setText(kPageTitleField, property.GetValue());
        else if (property.GetName() == u"BODY"_qs)
            target.setText(kPageBodyField, property.GetValue());
    }
}

} // namespace org50
