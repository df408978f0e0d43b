/*
 * Holds the fixed table of phone models and finds one by name. The table is constant and lives as
 * long as the program, so pointers into it, such as the one a PhoneState keeps, stay valid.
 */
#include "virtualphone/core/model.h"

#include "phone/api/devices.h"

#include <algorithm>

namespace virtualphone {
namespace {

using phone::kDeviceTypeBasic;
using phone::kDeviceTypeEarlySmart;
using phone::kDeviceTypeSmart;

constexpr std::uint32_t kFewFeatures = Contacts | Calendar | TextMessages;

// The order matters, since the first entry is the default. Names must be unique, because
// findModel() stops at the first match.
constexpr Model kModels[] = {
    {u"KV-500", u"every capability", kDeviceTypeSmart, 500, AllFeatures, 320, 240, 384, u"5.0",
     true, SyncKind::SyncML},
    {u"KV-40", u"a basic phone", kDeviceTypeBasic, 0, AllFeatures, 176, 144, 128, u"1.0", true,
     SyncKind::Direct},
    {u"KV-10", u"only contacts, calendar and text messages", kDeviceTypeBasic, 0, kFewFeatures, 128,
     96, 64, u"1.0", true, SyncKind::Direct},
    {u"TK-83", u"an early smartphone", kDeviceTypeEarlySmart, 320, AllFeatures, 320, 240, 192,
     u"3.2", true, SyncKind::SyncML},
    {u"XP-1", u"not supported by the suite", kDeviceTypeBasic, 0, 0, 128, 96, 64, u"1.0", false,
     SyncKind::Direct},
};

} // namespace

std::span<const Model> models()
{
    return kModels;
}

const Model* findModel(QStringView name)
{
    // Compares the whole name, case included: "kv-40" finds nothing.
    const auto found = std::ranges::find(kModels, name, &Model::name);
    return found == std::end(kModels) ? nullptr : found;
}

} // namespace virtualphone
