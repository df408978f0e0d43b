#include "quenlo2/run/unreadablesettings.h"

#include "quenlo2/environment/environment.h"

#include "platform/resources/formatmessage.h"
#include "platform/resources/resourcemodule.h"
#include "platform/storage/storageerror.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QFileInfo>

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
constexpr std::uint32_t kStringSettingsEmpty = 20260;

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

std::uint32_t reasonText(const QString& path, std::int32_t code)
{
    // An empty file is what a full disk or a program killed while writing leaves: it is told as
    // such, since "damaged" would hide that nothing of the partnership is in it any more.
    if (const QFileInfo file(path); file.isFile() && file.size() == 0)
        return kStringSettingsEmpty;
    for (const Reason& reason : kReasons) {
        if (std::ranges::find(reason.codes, code) != reason.codes.end())
            return reason.text;
    }
    return kStringSettingsDamaged;
}

} // namespace

QString UnreadableSettingsText(const QString& path, std::int32_t code, SettingsFileShown shown)
{
    const platform::ResourceModule* language = GetEnvironmentControl().LoadLanguageResources();
    const QString format =
        language ? language->string(reasonText(path, code)).value_or(QString()) : QString();
    if (format.isEmpty())
        return {};
    return platform::formatMessage(
        format, shown == SettingsFileShown::ByName ? QFileInfo(path).fileName() : path);
}

} // namespace quenlo2
