/*
 * Turns a contact record into vCard properties and back. ContactToEntry adds a property only where
 * there is text, while EntryToContact turns a property that is present but empty into the removal
 * blank and leaves fields untouched when their property is absent. That difference lets a partial
 * card amend an entry without wiping the rest. Both directions must agree on component positions
 * and on the parameters that tell work, home and the kinds of telephone apart. The UID is the
 * address book identifier in hexadecimal.
 */
#include "vcard.h"

#include "syncmodel/bytes/bytestream.h"
#include "syncmodel/vobject/compoundvalue.h"
#include "syncmodel/vobject/parameters.h"

namespace wadrb {

using namespace syncmodel;

namespace {

/// The e-mail addresses that a card carries: the default one and three more.
constexpr int kMostEmails = 4;

/// The value, or the removal blank for an empty one.
QString orRemoved(const QString& value)
{
    // Applied to values found on a card. Without it an emptied property would look the same as one
    // that the card does not mention, and the stored text would stay.
    return value.isEmpty() ? kRemoved : value;
}

QString withoutBreaks(QString text)
{
    // Only the pair of carriage return and line feed becomes a blank; a lone one of either stays.
    return text.replace(u"\r\n"_qs, u" "_qs);
}

void add(CEntry& entry, const QString& name, const QString& parameters, const QString& value)
{
    // Leaving out empty values matters on the way back, where an empty property asks for removal.
    if (!value.isEmpty())
        entry.GetData()->AddProperty(std::make_unique<CvProperty>(name, parameters, value));
}

/// The addresses of the list other than the default one, as EMAIL;2 to EMAIL;4.
void addFurtherEmails(CEntry& entry, const CContact& c)
{
    // Works on a copy, so the record keeps its full list.
    QStringList further = c.emailAddresses;
    if (c.defaultEmailIndex >= 0 && c.defaultEmailIndex < further.size())
        further.removeAt(c.defaultEmailIndex);
    else
        further.removeOne(c.email);
    // Numbers start at 2 because the default address is EMAIL without a number. With six addresses
    // a to f and default index 1, a, c and d become EMAIL;2 to EMAIL;4, while e and f are left
    // out.
    for (qsizetype at = 0; at < further.size() && at + 2 <= kMostEmails; ++at)
        add(entry, u"EMAIL"_qs, QString::number(at + 2), further.at(at));
}

/// The parts joined, each part that is given assigned.
QString compound(int count, const std::vector<std::pair<int, QString>>& parts,
                 const VCardOptions& options)
{
    // The count is the number of components of the property, and the positions given in the parts
    // start at 0.
    CvCompoundValue value(count, options.trueCompositeFields);
    for (const auto& [index, text] : parts)
        value.SetComponent(index, text);
    QString joined;
    value.Join(joined, true);
    return joined;
}

// Reads consecutive components, beginning at position first, into the fields in the order given.
// The field order must therefore match the positions that ContactToEntry uses.
void takeParts(const CvProperty& property, int count, int first,
               std::initializer_list<QString*> fields, const VCardOptions& options,
               bool replaceBreaks)
{
    const CvCompoundValue value(count, options.trueCompositeFields, &property.GetValue());
    int index = first;
    for (QString* field : fields) {
        // Fresh for each component, so no text carries over from the one before. A component
        // without text becomes the removal blank: N with Smith;Ann;; sets the surname and given
        // name and asks for the middle name and prefix to be removed.
        QString part;
        value.GetComponent(index++, part);
        *field = orRemoved(replaceBreaks ? withoutBreaks(part) : part);
    }
}

} // namespace

QString ContactUid(const CContact& contact)
{
    return CByteStream(contact.identifier).GetHexString();
}

QByteArray IdentifierOfUid(const QString& uid)
{
    // The reverse of ContactUid, so a UID made there leads back to the same entry.
    CByteStream identifier;
    identifier.SetHexString(uid);
    return identifier.bytes();
}

QString ContactName(const CContact& contact)
{
    // Both names are put in by one arg call, so a %2 inside a given name is not taken for a
    // placeholder. With both names empty the result is a single blank.
    return u"%1 %2"_qs.arg(contact.givenName, contact.surname);
}

int ContactToEntry(CEntry& entry, const CContact& c, const VCardOptions& options)
{
    entry.SetUid(std::make_unique<CvProperty>(u"UID"_qs, QString(), ContactUid(c)));
    // Without any of these names the display name stands in as the given name, at position 1, but
    // only if there is no company. A contact that has just a company gets no N.
    if (!c.surname.isEmpty() || !c.givenName.isEmpty() || !c.middleName.isEmpty())
        add(entry, u"N"_qs, QString(),
            compound(5, {{0, c.surname}, {1, c.givenName}, {2, c.middleName}, {3, c.prefix}},
                     options));
    else if (c.company.isEmpty())
        add(entry, u"N"_qs, QString(), compound(5, {{1, c.displayName}, {3, c.prefix}}, options));
    add(entry, u"ORG"_qs, QString(), compound(2, {{0, c.company}, {1, c.department}}, options));
    add(entry, u"TITLE"_qs, QString(), c.title);
    // An address has seven components; positions 0 and 1, the post office box and the extended
    // address, have no field in the record and are not set. EntryToContact starts at 2 for the
    // same reason.
    add(entry, u"ADR"_qs, u"WORK"_qs,
        compound(7,
                 {{2, c.businessStreet},
                  {3, c.businessCity},
                  {4, c.businessState},
                  {5, c.businessPostalCode},
                  {6, c.businessCountry}},
                 options));
    add(entry, u"ADR"_qs, u"HOME"_qs,
        compound(7,
                 {{2, c.homeStreet},
                  {3, c.homeCity},
                  {4, c.homeState},
                  {5, c.homePostalCode},
                  {6, c.homeCountry}},
                 options));
    // The parameters here are what EntryToContact sorts by: voice and fax numbers need WORK or
    // HOME, while CELL and PAGER carry no location.
    add(entry, u"TEL"_qs, u"WORK"_qs, c.businessPhone);
    add(entry, u"TEL"_qs, u"HOME"_qs, c.homePhone);
    add(entry, u"TEL"_qs, u"CELL"_qs, c.mobilePhone);
    add(entry, u"TEL"_qs, u"WORK;FAX"_qs, c.businessFax);
    add(entry, u"TEL"_qs, u"HOME;FAX"_qs, c.homeFax);
    add(entry, u"TEL"_qs, u"PAGER"_qs, c.pager);
    add(entry, u"EMAIL"_qs, QString(), c.email);
    addFurtherEmails(entry, c);
    add(entry, u"URL"_qs, u"WORK"_qs, c.businessHomePage);
    add(entry, u"URL"_qs, u"HOME"_qs, c.personalHomePage);
    add(entry, u"BDAY"_qs, QString(), c.birthday);
    add(entry, u"NOTE"_qs, QString(), c.comment);
    // Surname first, then given name, in the same positions as N. EntryToContact reads SOUND only
    // under the same option.
    if (options.japanese && (!c.phoneticSurname.isEmpty() || !c.phoneticGivenName.isEmpty()))
        add(entry, u"SOUND"_qs, u"X-IRMC-N"_qs,
            compound(5, {{0, c.phoneticSurname}, {1, c.phoneticGivenName}}, options));
    // How the names sound, for a phone that keeps them beside the name rather than as SOUND.
    add(entry, u"X-PHONETIC-LAST-NAME"_qs, QString(), c.phoneticSurname);
    add(entry, u"X-PHONETIC-FIRST-NAME"_qs, QString(), c.phoneticGivenName);
    add(entry, u"X-SPOUSE"_qs, QString(), c.spouse);
    add(entry, u"X-ANNIVERSARY"_qs, QString(), c.anniversary);
    if (!c.children.isEmpty())
        add(entry, u"X-CHILDREN"_qs, QString(), c.children.join(u", "_qs));
    add(entry, u"X-NICKNAME"_qs, QString(), c.nickname);
    // Returns 1 when the entry ends up without properties.
    return entry.GetData()->GetCount() > 0 ? 0 : 1;
}

int EntryToContact(const CEntry& entry, CContact& c, const VCardOptions& options)
{
    // Properties are taken in card order, so where two of them feed the same field, the later one
    // wins.
    const CvData& data = *entry.GetData();
    for (int index = 0; index < data.GetCount(); ++index) {
        const CvProperty& property = *data.GetAt(index);
        const QString& name = property.GetName();
        const QString& value = property.GetValue();
        const QString& parameters = property.GetParameters();
        // True for a property in first position. A further one such as TEL;2 is passed over in the
        // branches that test this; EMAIL has a branch of its own for the higher positions.
        const bool first = GetPositionIndex(property) == 1;
        const std::int16_t location = GetLocationType(parameters);
        if (name == u"N"_qs && first) {
            takeParts(property, 5, 0, {&c.surname, &c.givenName, &c.middleName, &c.prefix}, options,
                      false);
        } else if (name == u"ORG"_qs && first) {
            // Line breaks in the company and department become blanks, unlike in the name and
            // address parts.
            takeParts(property, 2, 0, {&c.company, &c.department}, options, true);
        } else if (name == u"TITLE"_qs) {
            c.title = orRemoved(value);
        } else if (name == u"ADR"_qs && first && location == kLocationWork) {
            takeParts(property, 7, 2,
                      {&c.businessStreet, &c.businessCity, &c.businessState, &c.businessPostalCode,
                       &c.businessCountry},
                      options, false);
        } else if (name == u"ADR"_qs && first && location == kLocationHome) {
            takeParts(property, 7, 2,
                      {&c.homeStreet, &c.homeCity, &c.homeState, &c.homePostalCode, &c.homeCountry},
                      options, false);
        } else if (name == u"TEL"_qs && first) {
            // Combinations without a field of their own, such as a mobile number marked WORK or a
            // voice number without a location, leave the pointer null and change nothing in the
            // record.
            const std::int16_t kind = GetTelType(parameters);
            QString* field = nullptr;
            if (kind == kTelFax)
                field = location == kLocationWork   ? &c.businessFax
                        : location == kLocationHome ? &c.homeFax
                                                    : nullptr;
            else if (kind == kTelCell && location == kLocationNone)
                field = &c.mobilePhone;
            else if (kind == kTelPager && location == kLocationNone)
                field = &c.pager;
            else if (kind == kTelVoice)
                field = location == kLocationWork   ? &c.businessPhone
                        : location == kLocationHome ? &c.homePhone
                                                    : nullptr;
            if (field)
                *field = orRemoved(value);
        } else if (name == u"EMAIL"_qs && first && location == kLocationNone) {
            c.email = orRemoved(value);
        } else if (name == u"EMAIL"_qs && location == kLocationNone
                   && GetPositionIndex(property) <= kMostEmails) {
            // Stored by number, so a repeated number replaces the earlier address. An empty
            // EMAIL;3 is kept as the removal blank, which withFurtherEmails uses to take entry 3
            // out of the list.
            c.furtherEmails.insert(GetPositionIndex(property), orRemoved(value));
        } else if (name == u"NOTE"_qs && first) {
            QString note = value;
            // The Unicode line separator and paragraph separator both become ordinary line breaks.
            note.replace(QChar(0x2028), u"\r\n"_qs).replace(QChar(0x2029), u"\r\n"_qs);
            c.comment = orRemoved(note);
        } else if (name == u"BDAY"_qs && first) {
            c.birthday = orRemoved(value);
        } else if (name == u"URL"_qs && first && location != kLocationNone) {
            (location == kLocationWork ? c.businessHomePage : c.personalHomePage) =
                orRemoved(value);
        } else if (name == u"X-SPOUSE"_qs && first) {
            c.spouse = orRemoved(value);
        } else if (name == u"X-ANNIVERSARY"_qs && first) {
            c.anniversary = orRemoved(value);
        } else if (name == u"X-CHILDREN"_qs && first) {
            // The card's list replaces the record's. Only an entirely empty value asks for
            // removal; a value of commas and blanks gives neither names nor a removal.
            c.children.clear();
            c.childrenRemoved = value.isEmpty();
            // Undoes the joining in ContactToEntry: "Ann, Bob" splits at the comma, and trimming
            // drops the blank in front of Bob.
            for (const QString& child : value.split(u',', Qt::SkipEmptyParts)) {
                if (!child.trimmed().isEmpty())
                    c.children << child.trimmed();
            }
        } else if (name == u"X-NICKNAME"_qs && first) {
            c.nickname = orRemoved(value);
        } else if (name == u"X-PHONETIC-LAST-NAME"_qs && first) {
            c.phoneticSurname = orRemoved(withoutBreaks(value));
        } else if (name == u"X-PHONETIC-FIRST-NAME"_qs && first) {
            c.phoneticGivenName = orRemoved(withoutBreaks(value));
        } else if (name == u"SOUND"_qs && options.japanese
                   && WrapParams(parameters).contains(u";X-IRMC-N;"_qs)) {
            // Here a component that GetComponent reports as missing leaves its field alone, where
            // takeParts would ask for a removal. The phonetic names may also come from the
            // X-PHONETIC properties.
            const CvCompoundValue sound(5, options.trueCompositeFields, &value);
            QString part;
            if (sound.GetComponent(0, part))
                c.phoneticSurname = orRemoved(withoutBreaks(part));
            if (sound.GetComponent(1, part))
                c.phoneticGivenName = orRemoved(withoutBreaks(part));
        }
    }
    // Properties with other names are skipped without an error, so the result is 0 for any card.
    return 0;
}

} // namespace wadrb
