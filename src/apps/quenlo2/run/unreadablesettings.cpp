#include "quenlo2/run/unreadablesettings.h"

#include "quenlo2/environment/environment.h"

#include "platform/resources/formatmessage.h"
#include "platform/resources/resourcemodule.h"
#include "platform/storage/storageerror.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <algorithm>
#include <array>

namespace quenlo2 {

namespace {

constexpr std::uint32_t kStringSettingsHeld = 20236;
constexpr std::uint32_t kStringSettingsDamaged = 20237;

constexpr platform::StorageStatus kLockViolation = platform::StorageStatus(0x80030021);

/// The answers of a file that another program holds open.
constexpr std::array<platform::StorageStatus, 3> kHeldCodes = {
    platform::STG_E_SHAREVIOLATION, platform::STG_E_ACCESSDENIED, kLockViolation};

bool isHeld(std::int32_t code)
{
    return std::find(kHeldCodes.begin(), kHeldCodes.end(), code) != kHeldCodes.end();
}

} // namespace

QString UnreadableSettingsText(const QString& path, std::int32_t code)
{
    const platform::ResourceModule* language = GetEnvironmentControl().LoadLanguageResources();
    const QString format =
        language ? language->string(isHeld(code) ? kStringSettingsHeld : kStringSettingsDamaged)
                       .value_or(QString())
                 : QString();
    if (format.isEmpty())
        return {};
    const QString shownCode = u"0x"_qs + QString::number(std::uint32_t(code), 16).toUpper();
    return platform::formatMessage(format, path, shownCode);
}

} // namespace quenlo2
