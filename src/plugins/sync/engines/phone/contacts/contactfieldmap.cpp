// Where each kind of field lies in one phone contact.

#include "sync/engines/phone/engine/synchapp.h"

#include <span>

namespace phoneengine {

using namespace syncmodel;
namespace df = phone::directfield;

namespace {

// Read from the data options. When set, the first general number stays a number of its own; when
// clear, it is moved to a typed slot like the others.
constexpr std::uint16_t kUseOtherTel = 0x1;

/// Stores the index in the first empty slot of the kind.
void file(std::span<std::int32_t> kind, std::int32_t index)
{
    // Field indexes start at 1, so 0 marks a free slot. When the kind has no free slot left, the
    // index is not stored, though the caller has already counted the field.
    for (std::int32_t& slot : kind) {
        if (slot == 0) {
            slot = index;
            return;
        }
    }
}

} // namespace

void CSynchApp::ClearContactFieldMap()
{
    m_fieldMap = {};
}

std::vector<std::int32_t*> CSynchApp::ContactFieldSlots()
{
    // These are the slots that hold field indexes, without the counts. ForgetContactField
    // renumbers through this list, so a slot missing here would keep a stale index after a
    // deletion.
    ContactFieldMap& map = m_fieldMap;
    return {&map.name,       &map.reading,    &map.address,    &map.email,      &map.note,
            &map.web,        &map.general[0], &map.general[1], &map.general[2], &map.general[3],
            &map.general[4], &map.work[0],    &map.work[1],    &map.fax,        &map.home[0],
            &map.home[1],    &map.mobile,     &map.homeMobile, &map.car};
}

// Works in two passes: the loop files each field under its own type, then general numbers move
// into typed slots still empty. Moving them during the loop could take a slot that a later field
// of that type needs.
HRESULT CSynchApp::BuildContactFieldMap(phone::IPhoneContact* contact)
{
    ClearContactFieldMap();
    ContactFieldMap& map = m_fieldMap;
    map.fields = contact->fieldCount();
    HRESULT result = S_OK;
    std::int32_t type = 0;
    for (std::int32_t index = 1; index <= map.fields; ++index) {
        // A failed query leaves the type of the field before.
        result = contact->fieldType(index, type);
        switch (type) {
        case df::kName:
            ++map.names;
            // A span of one slot keeps the first name only; a second still raises the count, which
            // ContactWrite checks against the phone's limit.
            file({&map.name, 1}, index);
            break;
        case df::kReadingName:
            file({&map.reading, 1}, index);
            break;
        case df::kAddress:
        case df::kEmail:
        case df::kNote:
        case df::kWebAddress:
            ++map.texts;
            file({type == df::kAddress ? &map.address
                  : type == df::kEmail ? &map.email
                  : type == df::kNote  ? &map.note
                                       : &map.web,
                  1},
                 index);
            break;
        case df::kGeneralNumber:
        case df::kOtherNumber:
            ++map.numbers;
            file(map.general, index);
            break;
        case df::kWorkNumber:
            ++map.numbers;
            file(map.work, index);
            break;
        case df::kHomeNumber:
            ++map.numbers;
            file(map.home, index);
            break;
        case df::kFaxNumber:
            ++map.numbers;
            file({&map.fax, 1}, index);
            break;
        case df::kMobileNumber:
            ++map.numbers;
            file({&map.mobile, 1}, index);
            break;
        case df::kHomeMobileNumber:
            ++map.numbers;
            file({&map.homeMobile, 1}, index);
            break;
        case df::kCarNumber:
            ++map.numbers;
            file({&map.car, 1}, index);
            break;
        default:
            break;
        }
    }
    // With the option clear and two general numbers but no typed ones, the first becomes work[0]
    // and the second home[0]. With it set, the first stays and the second becomes work[0].
    if (!(phoneLimits().GetDataOptions() & kUseOtherTel))
        MoveGeneralNumber(map.general[0]);
    for (int general = 1; general < 5; ++general)
        MoveGeneralNumber(map.general[general]);
    return phone::failed(result) ? result : S_OK;
}

// Changes the map only, not the field's type on the phone. With all five typed slots taken, the
// number stays in its general slot.
void CSynchApp::MoveGeneralNumber(std::int32_t& general)
{
    if (general == 0)
        return;
    ContactFieldMap& map = m_fieldMap;
    for (std::int32_t* typed :
         {&map.work[0], &map.home[0], &map.mobile, &map.work[1], &map.home[1]}) {
        if (*typed == 0) {
            *typed = general;
            general = 0;
            return;
        }
    }
}

// Call this after the phone has deleted the field, with a slot that is not 0. Later fields then
// count one lower: with name 1, mobile 2 and email 3, deleting the mobile makes the email 2. The
// count may be null, as for the reading, which has none.
void CSynchApp::ForgetContactField(std::int32_t& slot, std::int32_t* count)
{
    const std::int32_t deleted = slot;
    for (std::int32_t* stored : ContactFieldSlots()) {
        if (*stored > deleted)
            --*stored;
    }
    slot = 0;
    if (count)
        --*count;
    --m_fieldMap.fields;
}

} // namespace phoneengine
