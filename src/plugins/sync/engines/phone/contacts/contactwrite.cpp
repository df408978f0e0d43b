// A vCard entry written into a phone contact, field by field, within what the phone keeps.

#include "sync/engines/phone/contacts/katakana.h"
#include "sync/engines/phone/engine/synchapp.h"
#include "sync/engines/phone/engine/texts.h"

#include "phone/dialcharacters.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/text/formattext.h"
#include "syncmodel/vobject/bookkeeping.h"
#include "syncmodel/vobject/compoundvalue.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/parameters.h"
#include "syncmodel/vobject/privacy.h"
#include "syncmodel/vobject/valuetext.h"

namespace phoneengine {

using namespace syncmodel;
namespace df = phone::directfield;

namespace {

constexpr std::uint16_t kUseOtherTel = 0x1;
constexpr std::uint16_t kReverseName = 0x200;
constexpr std::uint16_t kForceName = 0x800;
/// "%s beyond %d characters": a value that the phone holds only the start of.
constexpr int kCutFieldString = 12032;

/// The phone book's set-up of a contact that is not stored yet, in the order that the phone
/// expects; the first failure is the answer.
HRESULT SetUpNewContact(phone::IPhoneContact& contact)
{
    if (const HRESULT memory = contact.setMemory(phone::kContactMemory); memory < 0)
        return memory;
    return contact.setEntryKind(phone::kContactEntryKind);
}

} // namespace

/// The state of one contact write: the fields that the entry sets, within the phone's limits.
class ContactWrite
{
public:
    ContactWrite(CSynchApp& app, phone::IPhoneContact& contact, bool* modified, bool* dropped,
                 QStringList* droppedFields)
        : m_app(app)
        , m_map(app.m_fieldMap)
        , m_contact(contact)
        , m_limits(app.phoneLimits())
        , m_modified(modified)
        , m_dropped(dropped)
        , m_droppedFields(droppedFields)
        , m_runFlags(app.mainSettings().GetRunFlags(0))
        , m_keepEmpty(app.mainSettings().GetTrueCompositeFields() != 0)
        , m_otherTel(m_limits.GetDataOptions() & kUseOtherTel)
        , m_order(m_runFlags & kReverseName)
    {}

    HRESULT status = S_OK;

    /// Takes one property of the entry: sets or removes its field, or keeps its text for
    /// `storePendingTexts`.
    void take(const CvProperty& property);
    /// The texts, which are added after every other field, in the phone's order.
    void storePendingTexts();
    /// The reading of the name, from SOUND with X-IRMC-N.
    void writeReading();
    /// Names a formatted name that says more than the name that the phone shows.
    void nameFormattedName();
    /// The write's answer: 1 when nothing worth keeping is left, no field, or neither a number
    /// nor a name (unless the run forces a name).
    HRESULT result();

private:
    void takeName(int index, QString value);
    void takeAddress(int index, std::int16_t location, QString value);
    void takeText(const QString& name, int index, std::int16_t location, const QString& value);
    void takeTelephone(const QString& parameters, int index, std::int16_t location,
                       const QString& value);
    void takeReading(const QString& parameters, int index, const QString& value);

    /// A value of the property `name` that the phone has no place for; an empty one, or a
    /// public class, which every contact on the phone has, loses nothing.
    void drop(const QString& name, const QString& value)
    {
        if (value.isEmpty() || syncmodel::IsPublicClass(name, value))
            return;
        *m_dropped = true;
        m_droppedFields->append(name);
    }
    /// A property that the phone has no field for at all.
    void takeUnkept(const CvProperty& property, const QString& value);
    /// A text that waits for `storePendingTexts`, and the entry that names its cut, if any.
    struct PendingText
    {
        QString value;
        qsizetype cutEntry = -1;
    };
    /// Keeps `value` of the property `name` as the pending text within the phone's `size`. Of
    /// several values of one kind the phone takes the last: each earlier one stays on the PC as
    /// it is, and is named, where a cut of it named only its end.
    void keepPending(const QString& name, PendingText& pending, const QString& value, int size)
    {
        if (!pending.value.isEmpty()) {
            *m_dropped = true;
            if (pending.cutEntry >= 0)
                (*m_droppedFields)[pending.cutEntry] = name;
            else
                m_droppedFields->append(name);
        }
        const qsizetype named = m_droppedFields->size();
        pending.value = cut(name, value, size);
        pending.cutEntry = m_droppedFields->size() > named ? named : -1;
    }
    /// The value of the property `name` within the phone's `size`; the rest, which the PC
    /// keeps, is named. A value cut so is stored, not dropped.
    QString cut(const QString& name, const QString& value, int size)
    {
        QString kept = CutText(value, size);
        if (kept.size() != value.size())
            m_droppedFields->append(
                FormatText(m_app.string(kCutFieldString), {name, QString::number(size)}));
        return kept;
    }

    /// Sets the field of the slot, or adds one of the type while the kind has room; `name` is
    /// the property that the value comes from.
    void store(const QString& name, std::int32_t& slot, std::int32_t& count, int limit,
               std::int32_t type, const QString& value)
    {
        if (slot != 0) {
            finish(m_contact.setFieldValue(slot, value));
            return;
        }
        if (count >= limit) {
            drop(name, value);
            return;
        }
        const HRESULT added = m_contact.addField(type, value);
        if (added >= 0) {
            ++count;
            ++m_map.fields;
            m_namesAdded = m_namesAdded || type == df::kName;
        }
        finish(added);
    }

    /// Deletes the field of the slot when there is one; `count` is its kind's count, if any.
    void remove(std::int32_t& slot, std::int32_t* count)
    {
        if (slot == 0)
            return;
        const HRESULT removed = m_contact.deleteField(slot);
        if (removed < 0) {
            status = removed;
            return;
        }
        m_app.ForgetContactField(slot, count);
        *m_modified = true;
    }

    void finish(HRESULT code)
    {
        if (code < 0) {
            *m_dropped = true;
            status = code;
        } else {
            *m_modified = true;
        }
    }

    CSynchApp& m_app;
    CSynchApp::ContactFieldMap& m_map;
    phone::IPhoneContact& m_contact;
    const CKavrelSetup& m_limits;
    bool* m_modified;
    bool* m_dropped;
    QStringList* m_droppedFields;
    const std::uint16_t m_runFlags;
    const bool m_keepEmpty;
    const bool m_otherTel;
    const int m_order;
    bool m_namesAdded = false;

    PendingText m_pendingEmail, m_pendingAddress, m_pendingNote, m_pendingWeb;
    QString m_pendingReading;
    /// The name that the phone shows, made of N's parts, and the entry's FN.
    QString m_shownName, m_formattedName;
    bool m_readingArmed = false;
};

void ContactWrite::take(const CvProperty& property)
{
    const QString& name = property.GetName();
    const QString& parameters = property.GetParameters();
    QString value = ReplaceLineBreaks(property.GetValue(), u' ');
    const int index = GetPositionIndex(property);
    const std::int16_t location = GetLocationType(parameters);
    if (name == u"N")
        takeName(index, value);
    else if (name == u"ADR")
        takeAddress(index, location, value);
    else if (name == u"EMAIL" || name == u"URL" || name == u"NOTE")
        takeText(name, index, location, value);
    else if (name == u"TEL")
        takeTelephone(parameters, index, location, value);
    else if (name == u"SOUND" && FindParam(parameters, u"X-IRMC-N"_qs) >= 0)
        takeReading(parameters, index, value);
    else
        takeUnkept(property, value);
}

void ContactWrite::takeUnkept(const CvProperty& property, const QString& value)
{
    const QString& name = property.GetName();
    if (name == u"FN")
        m_formattedName = value;
    else if (!syncmodel::IsRecordBookkeeping(name))
        drop(name, value);
}

void ContactWrite::nameFormattedName()
{
    // The phone makes its one name field of the name's parts, which a formatted name most often
    // only repeats.
    if (m_formattedName.simplified() != m_shownName.simplified())
        drop(u"FN"_qs, m_formattedName);
}

void ContactWrite::takeName(int index, QString value)
{
    if (index != 1) {
        drop(u"N"_qs, value);
        return;
    }
    if (!value.isEmpty()) {
        const CvCompoundValue parts(5, m_keepEmpty, &value);
        ComposeDisplayText(parts, value, kDisplayName, m_order);
    }
    m_shownName = value;
    if (value.isEmpty())
        remove(m_map.name, &m_map.names);
    else
        store(u"N"_qs, m_map.name, m_map.names, m_limits.GetMaxNames(), df::kName,
              cut(u"N"_qs, value, m_limits.GetConNameSize()));
}

void ContactWrite::takeAddress(int index, std::int16_t location, QString value)
{
    if (index != 1 || location != kLocationNone) {
        drop(u"ADR"_qs, value);
        return;
    }
    if (!value.isEmpty()) {
        const CvCompoundValue parts(7, m_keepEmpty, &value);
        ComposeDisplayText(parts, value, kDisplayAddress, m_order);
    }
    if (value.isEmpty())
        remove(m_map.address, &m_map.texts);
    else
        keepPending(u"ADR"_qs, m_pendingAddress, value, m_limits.GetConTextSize());
}

/// EMAIL, URL and NOTE.
void ContactWrite::takeText(const QString& name, int index, std::int16_t location,
                            const QString& value)
{
    const bool note = name == u"NOTE";
    if (index != 1 || (!note && location != kLocationNone)) {
        drop(name, value);
        return;
    }
    std::int32_t& slot = note ? m_map.note : name == u"URL" ? m_map.web : m_map.email;
    PendingText& pending = note ? m_pendingNote : name == u"URL" ? m_pendingWeb : m_pendingEmail;
    if (value.isEmpty())
        remove(slot, &m_map.texts);
    else
        keepPending(name, pending, value, m_limits.GetConTextSize());
}

/// Voice, cell, fax and car numbers: one each without a location, a home mobile, and two of
/// voice at work and at home.
void ContactWrite::takeTelephone(const QString& parameters, int index, std::int16_t location,
                                 const QString& value)
{
    const std::int16_t kind = GetTelType(parameters);
    if (kind != kTelVoice && kind != kTelCell && kind != kTelFax && kind != kTelCar) {
        drop(u"TEL"_qs, value);
        return;
    }
    std::int32_t* target = nullptr;
    std::int32_t type = 0;
    if (location == kLocationNone && index == 1) {
        if (kind == kTelFax) {
            target = &m_map.fax;
            type = df::kFaxNumber;
        } else if (kind == kTelCell) {
            target = &m_map.mobile;
            type = df::kMobileNumber;
        } else if (kind == kTelCar) {
            target = &m_map.car;
            type = df::kCarNumber;
        } else if (m_otherTel) {
            target = &m_map.general[0];
            type = df::kOtherNumber;
        }
    } else if (location == kLocationHome && kind == kTelCell && index == 1) {
        target = &m_map.homeMobile;
        type = df::kHomeMobileNumber;
    } else if (location != kLocationNone && kind == kTelVoice && (index == 1 || index == 2)) {
        const bool work = location == kLocationWork;
        target = work ? &m_map.work[index - 1] : &m_map.home[index - 1];
        type = work ? df::kWorkNumber : df::kHomeNumber;
    }
    QString number = value;
    phone::KeepOnly(number, phone::kPhoneNumberCharacters);
    if (number.isEmpty()) {
        if (target)
            remove(*target, &m_map.numbers);
    } else if (target) {
        store(u"TEL"_qs, *target, m_map.numbers, m_limits.GetMaxNumbers(), type,
              cut(u"TEL"_qs, number, m_limits.GetConNumberSize()));
    } else {
        drop(u"TEL"_qs, number);
    }
}

void ContactWrite::takeReading(const QString& parameters, int index, const QString& value)
{
    if (FindParam(parameters, u"X-IRMC-N"_qs) < 0)
        return;
    if (index != 1) {
        drop(u"SOUND"_qs, value);
        return;
    }
    m_readingArmed = true;
    if (!value.isEmpty())
        m_pendingReading = value;
}

void ContactWrite::storePendingTexts()
{
    struct TextField
    {
        const char16_t* name;
        const PendingText* pending;
        std::int32_t* slot;
        std::int32_t type;
    };
    const TextField pendingTexts[] = {
        {u"EMAIL", &m_pendingEmail, &m_map.email, df::kEmail},
        {u"ADR", &m_pendingAddress, &m_map.address, df::kAddress},
        {u"NOTE", &m_pendingNote, &m_map.note, df::kNote},
        {u"URL", &m_pendingWeb, &m_map.web, df::kWebAddress},
    };
    for (const TextField& text : pendingTexts) {
        if (status != S_OK)
            break;
        if (!text.pending->value.isEmpty())
            store(QString::fromUtf16(text.name), *text.slot, m_map.texts, m_limits.GetMaxTexts(),
                  text.type, text.pending->value);
    }
}

void ContactWrite::writeReading()
{
    if (!m_readingArmed)
        return;
    QString family;
    QString given;
    if (m_map.reading != 0)
        m_contact.fieldValue(m_map.reading, family);
    const CvCompoundValue parts(5, m_keepEmpty, &m_pendingReading);
    if (parts.IsPresent(0))
        parts.GetComponent(0, family);
    if (parts.IsPresent(1))
        parts.GetComponent(1, given);
    family = HalfWidthKatakana(family).trimmed();
    given = HalfWidthKatakana(given).trimmed();
    if (family.isEmpty() && given.isEmpty()) {
        remove(m_map.reading, nullptr);
    } else if (m_map.reading != 0) {
        const HRESULT set = m_contact.setFieldValue(m_map.reading, family + given);
        (set < 0 ? *m_dropped : *m_modified) = true;
    } else {
        const HRESULT added = m_contact.addField(df::kReadingName, family + given);
        if (added >= 0)
            ++m_map.fields;
        (added < 0 ? *m_dropped : *m_modified) = true;
    }
}

HRESULT ContactWrite::result()
{
    if (status != S_OK)
        return status;
    if (m_map.fields == 0) {
        *m_dropped = true;
        return S_FALSE;
    }
    if (m_map.numbers == 0) {
        if (m_namesAdded && m_map.name == 0)
            status = m_app.BuildContactFieldMap(&m_contact);
        QString present;
        if (m_map.name != 0)
            m_contact.fieldValue(m_map.name, present);
        if (status == S_OK && present.isEmpty()) {
            if (!(m_runFlags & kForceName)) {
                *m_dropped = true;
                return S_FALSE;
            }
            store(u"N"_qs, m_map.name, m_map.names, m_limits.GetMaxNames(), df::kName, u" "_qs);
        }
    }
    return status;
}

HRESULT CSynchApp::WriteContactRecord(CEntry* entry, phone::IPhoneContact* contact, bool isNew,
                                      bool* modified, bool* dropped, QStringList* droppedFields)
{
    QStringList unnamed;
    if (!droppedFields)
        droppedFields = &unnamed;
    if (!contact)
        return E_FAIL;
    HRESULT started = S_OK;
    if (isNew) {
        ClearContactFieldMap();
        started = SetUpNewContact(*contact);
        *modified = true;
    } else {
        started = BuildContactFieldMap(contact);
        *modified = false;
    }
    ContactWrite write(*this, *contact, modified, dropped, droppedFields);
    write.status = started < 0 ? started : S_OK;

    const CvData* data = entry->GetData();
    for (int at = 0; at < data->GetCount() && write.status == S_OK; ++at)
        write.take(*data->GetAt(at));
    write.storePendingTexts();
    write.writeReading();
    write.nameFormattedName();
    return write.result();
}

} // namespace phoneengine
