/*
 * Looks up one machine-wide registry text in a short table and gives the number beside it; the key
 * is built once, at construction, from the settings key.
 */
#include "syncmodel/environment/adminsettings.h"

#include "syncmodel/environment/environmentcontrol.h"

#include "platform/registry.h"

namespace syncmodel {

namespace {

struct Preset
{
    const char16_t* text;
    std::uint32_t classes;
};

constexpr Preset kExpandPresets[] = {{u"1", 1}, {u"2", 5}, {u"3", 29}};

} // namespace

CAdminSettings::CAdminSettings(CEnvironmentControl& environment)
    : m_key(environment.GetSettingsKey() + u"\\Admin"_qs)
{}

std::uint32_t CAdminSettings::GetExpandComplexRepeats() const
{
    const auto value =
        platform::Registry::machine().string(m_key, u"Harvane_ExpandComplexRepeats"_qs);
    for (const Preset& preset : kExpandPresets) {
        // The whole text must match: "01" gives 0, as a missing value does.
        if (value && *value == QString::fromUtf16(preset.text))
            return preset.classes;
    }
    return 0;
}

} // namespace syncmodel
