#include "quenlo2/run/unreadablesettings.h"

#include "quenlo2/environment/environment.h"

#include "platform/resources/formatmessage.h"
#include "platform/resources/resourcemodule.h"
#include "platform/storage/storageerror.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace quenlo2 {

namespace {

constexpr std::uint32_t kStringSettingsGone = 20235;
constexpr std::uint32_t kStringSettingsHeld = 20236;
constexpr std::uint32_t kStringSettingsDamaged = 20237;
constexpr std::uint32_t kStringSettingsForbidden = 20239;
constexpr std::uint32_t kStringSettingsUnreadableDisk = 20240;

constexpr platform::StorageStatus kLockViolation = platform::StorageStatus(0x80030021);

/// The reasons that a user can act on, by the codes that give them. Any other code means that
/// what the file holds cannot be a partnership's settings: it is damaged.
struct Reason
{
    std::initializer_list<platform::StorageStatus> codes;
    std::uint32_t text;
};

const std::array kReasons = {
    Reason{{platform::STG_E_SHAREVIOLATION, kLockViolation}, kStringSettingsHeld},
    Reason{{platform::STG_E_ACCESSDENIED}, kStringSettingsForbidden},
    Reason{{platform::STG_E_FILENOTFOUND, platform::STG_E_PATHNOTFOUND}, kStringSettingsGone},
    Reason{{platform::STG_E_READFAULT}, kStringSettingsUnreadableDisk},
};

std::uint32_t reasonText(std::int32_t code)
{
    for (const Reason& reason : kReasons) {
        if (std::ranges::find(reason.codes, code) != reason.codes.end())
            return reason.text;
    }
    return kStringSettingsDamaged;
}

} // namespace

QString UnreadableSettingsText(const QString& path, std::int32_t code)
{
    const platform::ResourceModule* language = GetEnvironmentControl().LoadLanguageResources();
    const QString format =
        language ? language->string(reasonText(code)).value_or(QString()) : QString();
    if (format.isEmpty())
        return {};
    return platform::formatMessage(format, path);
}

} // namespace quenlo2
