/*
 * Translates between a contact record and arrays of property values. PropsToContact fills a record
 * from what the address book returns, InsertValues collects the values of a new entry, and
 * AmendValues collects changes while deleting removed properties from the entry straight away.
 * Each text has three states: empty does nothing, the removal blank deletes, and other text is
 * written. The e-mail address is held both as a single property and inside an address list with a
 * default index, so the helpers for amends keep the two in step. The caller passes the same
 * emailSkip flag to AmendValues and later to PropsToContact.
 */
#include "properties.h"

#include "wab/wabapi.h"

#include "syncmodel/datetime/datetime.h"
#include "syncmodel/datetime/isodate.h"

#include "mapi/api/tags.h"

#include <QDateTime>

#include <optional>

namespace wadrb {

using namespace mapi;

namespace {

// A FILETIME counts steps of 100 nanoseconds.
constexpr std::int64_t kTicksPerSecond = 10000000;
// The seconds from 1601-01-01, where a FILETIME starts, to 1970-01-01: 134774 days of 86400
// seconds.
constexpr std::int64_t kUnixEpochSeconds = 11644473600;

FILETIME fileTimeOfTicks(std::int64_t ticks)
{
    // Low half first, then high half, as the structure orders them. The ticks 116444736000000000
    // (1970-01-01) give the low part 0xD53E8000 and the high part 0x019DB1DE.
    return {std::uint32_t(std::uint64_t(ticks) & 0xFFFFFFFFu),
            std::uint32_t(std::uint64_t(ticks) >> 32)};
}

QString textOf(const SPropValue& value)
{
    // A null pointer reads as an empty text, which the record takes to mean that nothing is given.
    return value.Value.lpszW ? QString::fromUtf16(value.Value.lpszW) : QString();
}

QStringList textsOf(const SPropValue& value)
{
    QStringList texts;
    for (ULONG index = 0; index < value.Value.MVszW.cValues; ++index)
        texts << QString::fromUtf16(value.Value.MVszW.lppszW[index]);
    return texts;
}

// Returns a pointer into the given record, valid while that record lives, or null for an
// identifier outside the text table.
QString* textFieldOf(CContact& contact, ULONG id)
{
    for (const TextField& field : TextFields()) {
        if (PROP_ID(field.tag) == id)
            return &(contact.*field.field);
    }
    return nullptr;
}

/// `list`, its first entry the default address, with the further addresses put in: EMAIL;n
/// replaces the list's entry n (counted from 1 at the default), or comes after the others when
/// the list is shorter; the removal blank takes the entry out.
QStringList withFurtherEmails(QStringList list, const QMap<int, QString>& further)
{
    // A removed entry stays as a hole until the end, so that later numbers still meet their
    // original places. With the list a, b, c, removing 2 and setting 3 to x gives a, hole, x and
    // then a, x.
    QList<std::optional<QString>> entries(list.begin(), list.end());
    for (auto at = further.begin(); at != further.end(); ++at) {
        const std::optional<QString> value =
            HasValue(*at) ? std::optional<QString>(*at) : std::nullopt;
        // Keys are counted from 1 and must not be lower, as key - 1 is the index. The map runs in
        // ascending order, so additions keep their order: the list a with only EMAIL;4 set to d
        // becomes a, d.
        if (at.key() - 1 < entries.size())
            entries[at.key() - 1] = value;
        else if (value)
            entries.append(value);
    }
    QStringList result;
    for (const std::optional<QString>& entry : entries) {
        if (entry)
            result << *entry;
    }
    return result;
}

/// The address list with the default address first.
void addEmailList(CPropertyValues& values, const QStringList& list)
{
    // Index 0 holds only because callers put the default address in front of the list.
    values.addLong(PR_CONTACT_DEFAULT_ADDRESS_INDEX, 0);
    values.addTexts(PR_CONTACT_EMAIL_ADDRESSES, list);
    // One address type for each address, so this list must keep the same length as the one above.
    values.addTexts(PR_CONTACT_ADDRTYPES, QStringList(list.size(), u"SMTP"_qs));
}

void removeProperties(IMailUser& entry, std::initializer_list<ULONG> tags)
{
    // The tag array has a variable length, so it is laid out in a byte buffer of computed size.
    // The buffer is needed only until DeleteProps returns.
    std::vector<std::uint8_t> storage(sizeOfTagArray(ULONG(tags.size())));
    auto* array = reinterpret_cast<SPropTagArray*>(storage.data());
    array->cValues = ULONG(tags.size());
    ULONG index = 0;
    for (const ULONG tag : tags)
        array->aulPropTag[index++] = tag;
    // Takes effect on the entry now, not when the collected values are set. The null argument
    // means that no list of problems is asked for.
    entry.DeleteProps(array, nullptr);
}

/// A text value sets the property, the removal blank removes it.
void setOrRemove(CPropertyValues& values, IMailUser& entry, ULONG tag, const QString& text,
                 bool removable = true)
{
    // An empty text passes both tests and leaves the stored property alone. With removable false
    // the blank is ignored in the same way.
    if (HasValue(text))
        values.addText(tag, text);
    else if (text == kRemoved && removable)
        removeProperties(entry, {tag});
}

void setOrRemoveDate(CPropertyValues& values, IMailUser& entry, ULONG tag, const QString& text)
{
    // A text that is given but yields no date does not fall through to the removal, so the stored
    // date stays.
    if (HasValue(text)) {
        // A text whose first eight characters are not a date writes nothing.
        if (const std::optional<FILETIME> time = DateToFileTime(text))
            values.addTime(tag, *time);
    } else if (text == kRemoved) {
        removeProperties(entry, {tag});
    }
}

} // namespace

std::int64_t TicksOf(const FILETIME& time)
{
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined.
    return std::int64_t((std::uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

std::optional<FILETIME> DateToFileTime(const QString& given)
{
    // The checks below apply to the text that BasicIsoDateText returns, not to the one given.
    // Whatever follows the first eight characters is ignored.
    const QString text = syncmodel::BasicIsoDateText(given);
    if (text.size() < 8)
        return std::nullopt;
    for (int index = 0; index < 8; ++index) {
        if (!text[index].isDigit())
            return std::nullopt;
    }
    // Four digits of year, two of month and two of day: 19700101 gives 1970, 1 and 1.
    const syncmodel::CDateTime date(text.left(4).toInt(), text.mid(4, 2).toInt(),
                                    text.mid(6, 2).toInt());
    // Eight digits need not form a date, 20230230 for instance, so the date itself is checked
    // before it is converted.
    if (!date.IsValid())
        return std::nullopt;
    // Moves the origin from 1970 to 1601 and then scales to ticks: 19700101 is 0 seconds, so the
    // result is 11644473600 * 10000000 = 116444736000000000.
    return fileTimeOfTicks((date.ToUnixSeconds() + kUnixEpochSeconds) * kTicksPerSecond);
}

QString FileTimeToDate(const FILETIME& time)
{
    // No time zone is applied, here or in DateToFileTime; a shift to local time could move a
    // birthday to the day before or after. The division drops fractions of a second.
    const syncmodel::CDateTime date =
        syncmodel::CDateTime::FromUnixSeconds(TicksOf(time) / kTicksPerSecond - kUnixEpochSeconds);
    // An empty result reads in the record as no date given.
    if (!syncmodel::IsDateInRange(date))
        return {};
    return date.Format().left(8);
}

QString FileTimeToLocalText(const FILETIME& time)
{
    // Unlike the dates above, these are moments in time, so they are shown on the clock of the
    // local zone.
    const QDateTime local =
        QDateTime::fromSecsSinceEpoch(TicksOf(time) / kTicksPerSecond - kUnixEpochSeconds)
            .toLocalTime();
    return local.toString(u"yyyyMMdd'T'HHmmss"_qs);
}

void CPropertyValues::addText(ULONG tag, const QString& text)
{
    // The value below points into the stored text. A deque leaves its elements in place when it
    // grows; in a vector, short texts would move and the pointers set earlier would dangle. For
    // the same reason this object may be moved but not copied: a copy's values would point into
    // the texts of its source.
    m_texts.push_back(text.toStdU16String());
    SPropValue value{};
    value.ulPropTag = tag;
    value.Value.lpszW = m_texts.back().data();
    m_values.push_back(value);
}

void CPropertyValues::addTexts(ULONG tag, const QStringList& texts)
{
    // Two levels must outlive the call: the texts in m_texts and the array of pointers to them in
    // m_lists.
    std::vector<char16_t*> pointers;
    for (const QString& text : texts) {
        m_texts.push_back(text.toStdU16String());
        pointers.push_back(m_texts.back().data());
    }
    // Stored before its address is taken below, so that lppszW points at the array the object
    // keeps. An empty list gives a count of 0.
    m_lists.push_back(std::move(pointers));
    SPropValue value{};
    value.ulPropTag = tag;
    value.Value.MVszW.cValues = ULONG(m_lists.back().size());
    value.Value.MVszW.lppszW = m_lists.back().data();
    m_values.push_back(value);
}

void CPropertyValues::addLong(ULONG tag, std::int32_t number)
{
    SPropValue value{};
    value.ulPropTag = tag;
    value.Value.l = number;
    m_values.push_back(value);
}

void CPropertyValues::addTime(ULONG tag, const FILETIME& time)
{
    SPropValue value{};
    value.ulPropTag = tag;
    value.Value.ft = time;
    m_values.push_back(value);
}

int PropsToContact(const SPropValue* values, ULONG count, CContact& contact, bool& emailSkip)
{
    // The record is left as it was in this case, because it is emptied only after the test.
    if (!values || count == 0)
        return 1;
    // Clears leftovers of an earlier read, which matters because the list properties are appended
    // below. The identifier survives and is replaced only if the values include one.
    contact.Clear();
    for (ULONG index = 0; index < count; ++index) {
        const SPropValue& value = values[index];
        // A property that could not be read comes back with its own identifier but the type
        // PT_ERROR, and its value is an error code. It has to be skipped before the identifier
        // leads to reading it as a text or a list.
        if (PROP_TYPE(value.ulPropTag) == PT_ERROR)
            continue;
        // Properties with a form of their own are matched first; the rest go through the text
        // table. There the type must be PT_UNICODE, since an 8-bit string under the same
        // identifier cannot be read as UTF-16.
        const ULONG id = PROP_ID(value.ulPropTag);
        if (id == PROP_ID(PR_ENTRYID)) {
            // The bytes are copied, so the record does not depend on the property array
            // afterwards.
            contact.identifier = QByteArray(reinterpret_cast<const char*>(value.Value.bin.lpb),
                                            qsizetype(value.Value.bin.cb));
        } else if (id == PROP_ID(PR_EMAIL_ADDRESS)) {
            // Works once: the first address property met while the flag is set is dropped and the
            // flag cleared, which leaves the record's email empty. AmendValues sets the flag when
            // it promotes another address to default.
            if (emailSkip)
                emailSkip = false;
            else
                contact.email = textOf(value);
        } else if (id == PROP_ID(PR_CREATION_TIME)) {
            contact.created = FileTimeToLocalText(value.Value.ft);
        } else if (id == PROP_ID(PR_LAST_MODIFICATION_TIME)) {
            contact.modified = FileTimeToLocalText(value.Value.ft);
        } else if (id == PROP_ID(PR_BIRTHDAY)) {
            contact.birthday = FileTimeToDate(value.Value.ft);
        } else if (id == PROP_ID(PR_WEDDING_ANNIVERSARY)) {
            contact.anniversary = FileTimeToDate(value.Value.ft);
        } else if (id == PROP_ID(PR_CONTACT_DEFAULT_ADDRESS_INDEX)) {
            contact.defaultEmailIndex = value.Value.l;
        } else if (id == PROP_ID(PR_CONTACT_EMAIL_ADDRESSES)) {
            contact.emailAddresses << textsOf(value);
        } else if (id == PROP_ID(PR_CHILDRENS_NAMES)) {
            contact.children << textsOf(value);
        } else if (QString* field = textFieldOf(contact, id);
                   field && PROP_TYPE(value.ulPropTag) == PT_UNICODE) {
            *field = textOf(value);
        }
    }
    return 0;
}

CPropertyValues InsertValues(const CContact& contact)
{
    // A new entry has nothing to remove, so the removal blank is passed over just like an empty
    // text. The display name is not among the values.
    CPropertyValues values;
    const auto text = [&](ULONG tag, const QString& field) {
        if (HasValue(field))
            values.addText(tag, field);
    };
    const auto date = [&](ULONG tag, const QString& field) {
        if (!HasValue(field))
            return;
        if (const std::optional<FILETIME> time = DateToFileTime(field))
            values.addTime(tag, *time);
    };
    text(PR_SURNAME, contact.surname);
    text(PR_GIVEN_NAME, contact.givenName);
    text(PR_MIDDLE_NAME, contact.middleName);
    text(PR_DISPLAY_NAME_PREFIX, contact.prefix);
    // Further addresses are written only along with a default address.
    if (HasValue(contact.email)) {
        values.addText(PR_EMAIL_ADDRESS, contact.email);
        values.addText(PR_ADDRTYPE, u"SMTP"_qs);
        // The default is entry 1, so EMAIL;2 lands right behind it. With a single address the
        // result has one entry and no list is written; a removal blank for EMAIL;2 finds nothing
        // to remove and gives the same.
        const QStringList list = withFurtherEmails({contact.email}, contact.furtherEmails);
        if (list.size() > 1)
            addEmailList(values, list);
    }
    text(PR_COUNTRY, contact.businessCountry);
    text(PR_LOCALITY, contact.businessCity);
    text(PR_STATE_OR_PROVINCE, contact.businessState);
    text(PR_STREET_ADDRESS, contact.businessStreet);
    text(PR_POSTAL_CODE, contact.businessPostalCode);
    text(PR_HOME_ADDRESS_CITY, contact.homeCity);
    text(PR_HOME_ADDRESS_COUNTRY, contact.homeCountry);
    text(PR_HOME_ADDRESS_POSTAL_CODE, contact.homePostalCode);
    text(PR_HOME_ADDRESS_STATE_OR_PROVINCE, contact.homeState);
    text(PR_HOME_ADDRESS_STREET, contact.homeStreet);
    text(PR_SPOUSE_NAME, contact.spouse);
    text(PR_BUSINESS_HOME_PAGE, contact.businessHomePage);
    text(PR_PERSONAL_HOME_PAGE, contact.personalHomePage);
    text(PR_DEPARTMENT_NAME, contact.department);
    text(PR_OFFICE_LOCATION, contact.officeLocation);
    text(PR_MOBILE_TELEPHONE_NUMBER, contact.mobilePhone);
    text(PR_PAGER_TELEPHONE_NUMBER, contact.pager);
    text(PR_BUSINESS_FAX_NUMBER, contact.businessFax);
    text(PR_HOME_FAX_NUMBER, contact.homeFax);
    text(PR_COMPANY_NAME, contact.company);
    text(PR_TITLE, contact.title);
    text(PR_COMMENT, contact.comment);
    text(PR_BUSINESS_TELEPHONE_NUMBER, contact.businessPhone);
    text(PR_HOME_TELEPHONE_NUMBER, contact.homePhone);
    date(PR_BIRTHDAY, contact.birthday);
    text(wab::PR_WAB_PHONETIC_GIVEN_NAME, contact.phoneticGivenName);
    text(wab::PR_WAB_PHONETIC_SURNAME, contact.phoneticSurname);
    date(PR_WEDDING_ANNIVERSARY, contact.anniversary);
    if (!contact.children.isEmpty())
        values.addTexts(PR_CHILDRENS_NAMES, contact.children);
    text(PR_NICKNAME, contact.nickname);
    return values;
}

namespace {

/// The default address kept in front of the further ones, which the entry's EMAIL;2 to EMAIL;4
/// set, add or, with the removal blank, remove.
QStringList amendedFurtherEmails(const CContact& contact)
{
    // For the stored list a, b, c with default index 1 and no new address, b goes in front and the
    // result is b, a, c; EMAIL;2 then replaces a. A new address x takes the place of b and gives
    // x, a, c.
    QStringList further = contact.emailAddresses;
    QString address = contact.email;
    if (contact.defaultEmailIndex >= 0 && contact.defaultEmailIndex < further.size()) {
        if (!HasValue(address))
            address = further.at(contact.defaultEmailIndex);
        // Taken out because it returns at the front; otherwise the old default would appear among
        // the further addresses.
        further.removeAt(contact.defaultEmailIndex);
    }
    return withFurtherEmails(QStringList{address} + further, contact.furtherEmails);
}

/// The addresses left once the default one is removed, with the further ones that the same
/// amend sets or removes: the first of them becomes the default address.
QStringList remainingEmails(const CContact& contact)
{
    // The default is moved to the front so that it has number 1 like on the card. The list a, b, c
    // with default index 1 becomes b, a, c, and removing number 1 leaves a, c with a as the new
    // default.
    QStringList ordered = contact.emailAddresses;
    if (contact.defaultEmailIndex > 0 && contact.defaultEmailIndex < ordered.size())
        ordered.move(contact.defaultEmailIndex, 0);
    QMap<int, QString> changes = contact.furtherEmails;
    // The removal of the default joins the other changes in one pass, so EMAIL;2 still counts from
    // the list as it was before the removal.
    changes.insert(1, kRemoved);
    return withFurtherEmails(ordered, changes);
}

// Handles a new default address, an untouched one and a removed one. It changes the record's
// address list as it goes, so it must run before amendFurtherEmails.
void amendEmail(CPropertyValues& values, CContact& contact, IMailUser& entry, bool& emailSkip)
{
    QStringList& list = contact.emailAddresses;
    if (HasValue(contact.email)) {
        values.addText(PR_EMAIL_ADDRESS, contact.email);
        values.addText(PR_ADDRTYPE, u"SMTP"_qs);
        // With further addresses the list is written once they stand.
        if (list.isEmpty() || !contact.furtherEmails.isEmpty())
            return;
        // Replaced in place: the order and length of the list stay the same, so the default index
        // needs no change and the address types are not written again.
        if (contact.defaultEmailIndex >= 0 && contact.defaultEmailIndex < list.size())
            list[contact.defaultEmailIndex] = contact.email;
        values.addLong(PR_CONTACT_DEFAULT_ADDRESS_INDEX, contact.defaultEmailIndex);
        values.addTexts(PR_CONTACT_EMAIL_ADDRESSES, list);
        return;
    }
    // An empty text leaves the default alone; amendFurtherEmails may still change the others.
    if (contact.email != kRemoved)
        return;
    // Already includes the further addresses of this amend, which is why amendFurtherEmails does
    // nothing after a removal.
    list = remainingEmails(contact);
    contact.defaultEmailIndex = 0;
    if (!list.isEmpty()) {
        values.addText(PR_EMAIL_ADDRESS, list.front());
        values.addText(PR_ADDRTYPE, u"SMTP"_qs);
        addEmailList(values, list);
        // Tells the next PropsToContact to leave out the address property, which now holds the
        // promoted address.
        emailSkip = true;
        return;
    }
    // No address is left, so the type, the index and both lists go together with the address they
    // describe.
    removeProperties(entry, {PR_EMAIL_ADDRESS, PR_ADDRTYPE, PR_CONTACT_DEFAULT_ADDRESS_INDEX,
                             PR_CONTACT_ADDRTYPES, PR_CONTACT_EMAIL_ADDRESSES});
}

/// The further addresses of an amend, once the default one stands: the list becomes the default
/// address followed by the further ones.
void amendFurtherEmails(CPropertyValues& values, const CContact& contact)
{
    // A default counts when the amend gives one or when an untouched one is in the stored list.
    // The removal blank fails both tests, since remainingEmails has dealt with that case.
    const bool hasDefault = HasValue(contact.email)
                            || (contact.email.isEmpty() && contact.defaultEmailIndex >= 0
                                && contact.defaultEmailIndex < contact.emailAddresses.size());
    if (contact.furtherEmails.isEmpty() || !hasDefault)
        return;
    addEmailList(values, amendedFurtherEmails(contact));
}

} // namespace

CPropertyValues AmendValues(CContact& contact, const CContact& held, IMailUser& entry,
                            bool& emailSkip)
{
    CPropertyValues values;
    // When all six name parts ask for removal, none of them is removed and the stored name stays.
    // If even one part has a value or is empty, the blanks among the others do remove.
    const bool allNamesRemoved = contact.surname == kRemoved && contact.givenName == kRemoved
                                 && contact.middleName == kRemoved && contact.prefix == kRemoved
                                 && contact.phoneticSurname == kRemoved
                                 && contact.phoneticGivenName == kRemoved;
    bool nameTouched = false;
    for (const TextField& name :
         {TextField{PR_SURNAME, &CContact::surname}, TextField{PR_GIVEN_NAME, &CContact::givenName},
          TextField{PR_MIDDLE_NAME, &CContact::middleName},
          TextField{PR_DISPLAY_NAME_PREFIX, &CContact::prefix}}) {
        const QString& text = contact.*name.field;
        const QString& before = held.*name.field;
        // A name that the amend gives as it stands leaves the user's own display name.
        const bool changes = (HasValue(text) && text != before)
                             || (text == kRemoved && !allNamesRemoved && !before.isEmpty());
        // A removal counts as a change only if the held entry has that part.
        nameTouched = nameTouched || changes;
        setOrRemove(values, entry, name.tag, text, !allNamesRemoved);
    }
    // Deleted now, while the new name parts are still waiting in the returned values.
    if (nameTouched)
        removeProperties(entry, {PR_DISPLAY_NAME});
    setOrRemove(values, entry, PR_COMPANY_NAME, contact.company);
    // The order matters: with further addresses, amendEmail sets only the address and its type and
    // leaves the list to the next call, so the list is not put into the values twice.
    amendEmail(values, contact, entry, emailSkip);
    amendFurtherEmails(values, contact);
    const std::pair<ULONG, const QString*> texts[] = {
        {PR_COUNTRY, &contact.businessCountry},
        {PR_LOCALITY, &contact.businessCity},
        {PR_STATE_OR_PROVINCE, &contact.businessState},
        {PR_STREET_ADDRESS, &contact.businessStreet},
        {PR_POSTAL_CODE, &contact.businessPostalCode},
        {PR_HOME_ADDRESS_CITY, &contact.homeCity},
        {PR_HOME_ADDRESS_COUNTRY, &contact.homeCountry},
        {PR_HOME_ADDRESS_POSTAL_CODE, &contact.homePostalCode},
        {PR_HOME_ADDRESS_STATE_OR_PROVINCE, &contact.homeState},
        {PR_HOME_ADDRESS_STREET, &contact.homeStreet},
        {PR_SPOUSE_NAME, &contact.spouse},
        {PR_BUSINESS_HOME_PAGE, &contact.businessHomePage},
        {PR_PERSONAL_HOME_PAGE, &contact.personalHomePage},
        {PR_DEPARTMENT_NAME, &contact.department},
        {PR_OFFICE_LOCATION, &contact.officeLocation},
        {PR_MOBILE_TELEPHONE_NUMBER, &contact.mobilePhone},
        {PR_PAGER_TELEPHONE_NUMBER, &contact.pager},
        {PR_BUSINESS_FAX_NUMBER, &contact.businessFax},
        {PR_HOME_FAX_NUMBER, &contact.homeFax},
        {PR_TITLE, &contact.title},
        {PR_COMMENT, &contact.comment},
        {PR_BUSINESS_TELEPHONE_NUMBER, &contact.businessPhone},
        {PR_HOME_TELEPHONE_NUMBER, &contact.homePhone},
    };
    for (const auto& [tag, text] : texts)
        setOrRemove(values, entry, tag, *text);
    setOrRemoveDate(values, entry, PR_BIRTHDAY, contact.birthday);
    // The phonetic names follow the same all-or-nothing rule as the other name parts, but they are
    // not part of nameTouched, so changing them alone keeps the display name.
    setOrRemove(values, entry, wab::PR_WAB_PHONETIC_GIVEN_NAME, contact.phoneticGivenName,
                !allNamesRemoved);
    setOrRemove(values, entry, wab::PR_WAB_PHONETIC_SURNAME, contact.phoneticSurname,
                !allNamesRemoved);
    setOrRemoveDate(values, entry, PR_WEDDING_ANNIVERSARY, contact.anniversary);
    // A list cannot hold the removal blank, so a separate flag carries the wish to remove. An
    // empty list without the flag leaves the stored names alone.
    if (!contact.children.isEmpty())
        values.addTexts(PR_CHILDRENS_NAMES, contact.children);
    else if (contact.childrenRemoved)
        removeProperties(entry, {PR_CHILDRENS_NAMES});
    setOrRemove(values, entry, PR_NICKNAME, contact.nickname);
    return values;
}

} // namespace wadrb
