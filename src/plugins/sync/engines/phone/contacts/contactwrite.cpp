// A vCard entry written into a phone contact, field by field, within what the phone keeps.

#include "sync/engines/phone/contacts/katakana.h"
#include "sync/engines/phone/engine/synchapp.h"
#include "sync/engines/phone/engine/texts.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/compoundvalue.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/parameters.h"
#include "syncmodel/vobject/valuetext.h"

namespace phoneengine {

using namespace syncmodel;
namespace df = phone::directfield;

namespace {

constexpr std::uint16_t kUseOtherTel = 0x1;
constexpr std::uint16_t kReverseName = 0x200;
constexpr std::uint16_t kForceName = 0x800;
const QString kNumberCharacters = u"+0123456789*#pw"_qs;

/// The phone book's set-up of a contact that is not stored yet, in the order that the phone
/// expects; the first failure is the answer.
HRESULT SetUpNewContact(phone::IPhoneContact& contact)
{
    if (const HRESULT memory = contact.setMemory(phone::kContactMemory); memory < 0)
        return memory;
    return contact.setEntryKind(phone::kContactEntryKind);
}

} // namespace

/// The state of one contact write.
class ContactWrite
{
public:
    ContactWrite(CSynchApp::ContactFieldMap& map, phone::IPhoneContact& contact, bool* modified,
                 bool* dropped)
        : m_map(map)
        , m_contact(contact)
        , m_modified(modified)
        , m_dropped(dropped)
    {}

    HRESULT status = S_OK;
    bool namesAdded = false;

    void drop(const QString& value)
    {
        if (!value.isEmpty())
            *m_dropped = true;
    }

    /// Sets the field of the slot, or adds one of the type while the kind has room.
    void store(std::int32_t& slot, std::int32_t& count, int limit, std::int32_t type,
               const QString& value)
    {
        if (slot != 0) {
            finish(m_contact.setFieldValue(slot, value));
            return;
        }
        if (count >= limit) {
            *m_dropped = true;
            return;
        }
        const HRESULT added = m_contact.addField(type, value);
        if (added >= 0) {
            ++count;
            ++m_map.fields;
            namesAdded = namesAdded || type == df::kName;
        }
        finish(added);
    }

    /// Deletes the field of the slot when there is one.
    template<typename Forget>
    void remove(std::int32_t& slot, Forget forget)
    {
        if (slot == 0)
            return;
        const HRESULT removed = m_contact.deleteField(slot);
        if (removed < 0) {
            status = removed;
            return;
        }
        forget(slot);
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

private:
    CSynchApp::ContactFieldMap& m_map;
    phone::IPhoneContact& m_contact;
    bool* m_modified;
    bool* m_dropped;
};

HRESULT CSynchApp::WriteContactRecord(CEntry* entry, phone::IPhoneContact* contact, bool isNew,
                                      bool* modified, bool* dropped)
{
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
    ContactFieldMap& map = m_fieldMap;
    ContactWrite write(map, *contact, modified, dropped);
    write.status = started < 0 ? started : S_OK;

    const CKavrelSetup& limits = phoneLimits();
    const std::uint16_t runFlags = mainSettings().GetRunFlags(0);
    const bool keepEmpty = mainSettings().GetTrueCompositeFields() != 0;
    const bool otherTel = limits.GetDataOptions() & kUseOtherTel;
    const int order = runFlags & kReverseName;
    const auto forgetName = [&](std::int32_t& slot) { ForgetContactField(slot, &map.names); };
    const auto forgetText = [&](std::int32_t& slot) { ForgetContactField(slot, &map.texts); };
    const auto forgetNumber = [&](std::int32_t& slot) { ForgetContactField(slot, &map.numbers); };

    QString pendingEmail, pendingAddress, pendingNote, pendingWeb, pendingReading;
    bool readingArmed = false;
    const CvData* data = entry->GetData();
    for (int at = 0; at < data->GetCount() && write.status == S_OK; ++at) {
        const CvProperty& property = *data->GetAt(at);
        const QString& name = property.GetName();
        QString value = ReplaceLineBreaks(property.GetValue(), u' ');
        const int index = GetPositionIndex(property);
        const std::int16_t location = GetLocationType(property.GetParameters());
        if (name == u"N") {
            if (index != 1) {
                write.drop(value);
                continue;
            }
            if (!value.isEmpty()) {
                const CvCompoundValue parts(5, keepEmpty, &value);
                ComposeDisplayText(parts, value, kDisplayName, order);
            }
            if (value.isEmpty())
                write.remove(map.name, forgetName);
            else
                write.store(map.name, map.names, limits.GetMaxNames(), df::kName,
                            CutText(value, limits.GetConNameSize()));
        } else if (name == u"ADR") {
            if (index != 1 || location != kLocationNone) {
                write.drop(value);
                continue;
            }
            if (!value.isEmpty()) {
                const CvCompoundValue parts(7, keepEmpty, &value);
                ComposeDisplayText(parts, value, kDisplayAddress, order);
            }
            if (value.isEmpty())
                write.remove(map.address, forgetText);
            else
                pendingAddress = CutText(value, limits.GetConTextSize());
        } else if (name == u"EMAIL" || name == u"URL" || name == u"NOTE") {
            const bool note = name == u"NOTE";
            if (index != 1 || (!note && location != kLocationNone)) {
                write.drop(value);
                continue;
            }
            std::int32_t& slot = note ? map.note : name == u"URL" ? map.web : map.email;
            QString& pending = note ? pendingNote : name == u"URL" ? pendingWeb : pendingEmail;
            if (value.isEmpty())
                write.remove(slot, forgetText);
            else
                pending = CutText(value, limits.GetConTextSize());
        } else if (name == u"TEL") {
            const std::int16_t kind = GetTelType(property.GetParameters());
            if (kind != kTelVoice && kind != kTelCell && kind != kTelFax) {
                write.drop(value);
                continue;
            }
            std::int32_t* target = nullptr;
            std::int32_t type = 0;
            if (location == kLocationNone && index == 1) {
                if (kind == kTelFax) {
                    target = &map.fax;
                    type = df::kFaxNumber;
                } else if (kind == kTelCell) {
                    target = &map.mobile;
                    type = df::kMobileNumber;
                } else if (otherTel) {
                    target = &map.general[0];
                    type = df::kOtherNumber;
                }
            } else if (location != kLocationNone && kind == kTelVoice
                       && (index == 1 || index == 2)) {
                const bool work = location == kLocationWork;
                target = work ? &map.work[index - 1] : &map.home[index - 1];
                type = work ? df::kWorkNumber : df::kHomeNumber;
            }
            const QString number = KeepCharacters(value, kNumberCharacters);
            if (number.isEmpty()) {
                if (target)
                    write.remove(*target, forgetNumber);
            } else if (target) {
                write.store(*target, map.numbers, limits.GetMaxNumbers(), type,
                            CutText(number, limits.GetConNumberSize()));
            } else {
                write.drop(number);
            }
        } else if (name == u"SOUND") {
            if (FindParam(property.GetParameters(), u"X-IRMC-N"_qs) < 0)
                continue;
            if (index != 1) {
                write.drop(value);
                continue;
            }
            readingArmed = true;
            if (!value.isEmpty())
                pendingReading = value;
        }
    }

    const std::pair<QString*, std::int32_t*> pendingTexts[] = {
        {&pendingEmail, &map.email},
        {&pendingAddress, &map.address},
        {&pendingNote, &map.note},
        {&pendingWeb, &map.web},
    };
    const std::int32_t textTypes[] = {df::kEmail, df::kAddress, df::kNote, df::kWebAddress};
    for (int kind = 0; kind < 4 && write.status == S_OK; ++kind) {
        if (!pendingTexts[kind].first->isEmpty())
            write.store(*pendingTexts[kind].second, map.texts, limits.GetMaxTexts(),
                        textTypes[kind], *pendingTexts[kind].first);
    }

    if (readingArmed) {
        QString family;
        QString given;
        if (map.reading != 0)
            contact->fieldValue(map.reading, family);
        const CvCompoundValue parts(5, keepEmpty, &pendingReading);
        if (parts.IsPresent(0))
            parts.GetComponent(0, family);
        if (parts.IsPresent(1))
            parts.GetComponent(1, given);
        family = HalfWidthKatakana(family).trimmed();
        given = HalfWidthKatakana(given).trimmed();
        if (family.isEmpty() && given.isEmpty()) {
            write.remove(map.reading,
                         [&](std::int32_t& slot) { ForgetContactField(slot, nullptr); });
        } else if (map.reading != 0) {
            const HRESULT set = contact->setFieldValue(map.reading, family + given);
            (set < 0 ? *dropped : *modified) = true;
        } else {
            const HRESULT added = contact->addField(df::kReadingName, family + given);
            if (added >= 0)
                ++map.fields;
            (added < 0 ? *dropped : *modified) = true;
        }
    }

    if (write.status != S_OK)
        return write.status;
    if (map.fields == 0) {
        *dropped = true;
        return S_FALSE;
    }
    if (map.numbers == 0) {
        if (write.namesAdded && map.name == 0)
            write.status = BuildContactFieldMap(contact);
        QString present;
        if (map.name != 0)
            contact->fieldValue(map.name, present);
        if (write.status == S_OK && present.isEmpty()) {
            if (!(runFlags & kForceName)) {
                *dropped = true;
                return S_FALSE;
            }
            write.store(map.name, map.names, limits.GetMaxNames(), df::kName, u" "_qs);
        }
    }
    return write.status;
}

} // namespace phoneengine
