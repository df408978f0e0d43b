#include "quenlo2/admin/adminsettings.h"

#include "quenlo2/environment/environment.h"

#include "platform/registry.h"
#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/setup/synchsetup.h"

namespace quenlo2 {

namespace {

const QString kAdminKey = u"SOFTWARE\\%COMPANY%\\%PRODUCT%\\Settings\\Admin"_qs;
constexpr int kShortBuffer = 4;
constexpr int kApplicationBuffer = 10;
constexpr int kLocationBuffer = 520;
constexpr int kLastPresetType = 16;
constexpr int kWindowsVista = 7;
constexpr int kWindows7 = 8;
constexpr int kApplicationWithoutCalendar = 10;
constexpr std::uint32_t kCalendarTypes = 0xF;

struct ApplicationCode
{
    const char16_t* code;
    int application;
};

constexpr ApplicationCode kApplicationCodes[] = {
    {u"LO5", 4},  {u"LO6", 5},  {u"LN5", 7},  {u"LN6", 8},
    {u"MOE", 11}, {u"MSO", 12}, {u"LN7", 14}, {u"LN8", 16},
};

QString typeName(int dataType)
{
    switch (dataType) {
    case 0:
        return u"Apt"_qs;
    case 1:
        return u"Eve"_qs;
    case 2:
        return u"Ann"_qs;
    case 3:
        return u"Todo"_qs;
    case 4:
        return u"Con"_qs;
    case 5:
        return u"Bkmk"_qs;
    case 6:
        return u"Email"_qs;
    case 7:
        return u"Note"_qs;
    case 16:
        return u"File"_qs;
    default:
        return {};
    }
}

std::optional<QString> textOf(const platform::Registry& part, const QString& key,
                              const QString& name, int bufferBytes)
{
    const std::optional<QString> text = part.string(key, name);
    if (!text || (text->size() + 1) * 2 > bufferBytes)
        return std::nullopt;
    return text;
}

std::uint32_t bitOf(int dataType)
{
    return std::uint32_t(1) << dataType;
}

/// The bits of a DataSynchMode that give its direction; the others mark a SyncML run and a
/// refresh, and stay.
constexpr std::uint16_t kDirectionBits = 0x3;

/// A one-way preset takes the place of the stored direction, so that a phone's one-way or refresh
/// mode turns the other way instead of holding both directions, which no reader takes as one.
/// A two-way preset leaves the stored mode as it is.
void applyDirectionPreset(syncmodel::CSynchSetup& setup, int type, std::uint16_t direction)
{
    const auto otherDirection = std::uint16_t(direction ? kDirectionBits & ~direction : 0);
    setup.ModifyDataSynchMode(type, direction, otherDirection);
}

} // namespace

CAdminSettings::CAdminSettings()
    : m_key(GetEnvironmentControl().ExpandCompanyProduct(kAdminKey))
{}

std::optional<QString> CAdminSettings::machineText(const QString& name, int bufferBytes) const
{
    return textOf(platform::Registry::machine(), m_key, name, bufferBytes);
}

int CAdminSettings::GetPimApplication() const
{
    const std::optional<QString> code =
        machineText(u"Harvane_PIMApplication"_qs, kApplicationBuffer);
    if (!code)
        return -1;
    if (*code == u"MSV") {
        const int version = syncmodel::GetOSVersionCode();
        return version == kWindows7 ? 10 : version == kWindowsVista ? 15 : -1;
    }
    for (const ApplicationCode& entry : kApplicationCodes) {
        if (*code == QStringView(entry.code))
            return entry.application;
    }
    return -1;
}

bool CAdminSettings::IsPimLocked() const
{
    return machineText(u"Harvane_PIMLocked"_qs, kShortBuffer) == u"1"_qs;
}

int CAdminSettings::GetExpandComplexRepeats() const
{
    const QString text =
        machineText(u"Harvane_ExpandComplexRepeats"_qs, kShortBuffer).value_or(QString());
    if (text.startsWith(u'1'))
        return 1;
    if (text.startsWith(u'2'))
        return 5;
    if (text.startsWith(u'3'))
        return 29;
    return 0;
}

QString CAdminSettings::GetSynchDataLocation() const
{
    const QString name = u"Harvane_SynchDataLocation"_qs;
    const QString user =
        textOf(platform::Registry::user(), m_key, name, kLocationBuffer).value_or(QString());
    return user.isEmpty() ? machineText(name, kLocationBuffer).value_or(QString()) : user;
}

bool CAdminSettings::IsLocationOrRooms() const
{
    return machineText(u"Harvane_LocationOrRooms"_qs, kShortBuffer) == u"1"_qs;
}

QString CAdminSettings::MakeValueName(const QString& nameTemplate, int dataType)
{
    QString name = nameTemplate;
    return name.replace(u"%s"_qs, typeName(dataType));
}

std::uint32_t CAdminSettings::GetDisabledDataTypes() const
{
    // That application has no calendar: its types are off unless the administrator says more.
    const bool noCalendar = GetPimApplication() == kApplicationWithoutCalendar;
    std::uint32_t disabled = 0;
    for (int type = 0; type < 32; ++type) {
        const std::optional<QString> text =
            machineText(MakeValueName(u"Harvane_%sSupported"_qs, type), kShortBuffer);
        if (text == u"0"_qs || (!text && noCalendar && (bitOf(type) & kCalendarTypes)))
            disabled |= bitOf(type);
    }
    return disabled;
}

QString CAdminSettings::GetSelectionPreset(int dataType) const
{
    const QString text =
        machineText(MakeValueName(u"Harvane_%sSelection"_qs, dataType), kShortBuffer)
            .value_or(QString());
    return text.size() == 1 && text >= u"1" && text <= u"4" ? text : QString();
}

QString CAdminSettings::GetDirectionPreset(int dataType) const
{
    const QString text =
        machineText(MakeValueName(u"Harvane_%sDirection"_qs, dataType), kShortBuffer)
            .value_or(QString());
    return text.size() == 1 && text >= u"1" && text <= u"6" ? text : QString();
}

bool CAdminSettings::ParseSelectionPreset(int dataType, bool& selected, bool& locked) const
{
    const QString preset = GetSelectionPreset(dataType);
    if (preset.isEmpty())
        return false;
    const int code = preset.toInt();
    selected = code == 1 || code == 2;
    locked = code == 2 || code == 4;
    return true;
}

bool CAdminSettings::ParseDirectionPreset(int dataType, std::uint16_t& direction,
                                          bool& locked) const
{
    static constexpr std::uint16_t kDirections[] = {2, 1, 0, 2, 1, 0};
    const QString preset = GetDirectionPreset(dataType);
    if (preset.isEmpty())
        return false;
    const int code = preset.toInt();
    direction = kDirections[code - 1];
    locked = code >= 4;
    return true;
}

int CAdminSettings::ApplyPresetsToSetup(syncmodel::CSynchSetup& setup, bool wizard) const
{
    const std::uint32_t disabled = GetDisabledDataTypes();
    int result = 1;
    for (int type = 0; type <= kLastPresetType; ++type) {
        bool selected = false;
        bool locked = false;
        if (!ParseSelectionPreset(type, selected, locked))
            continue;
        const bool off = disabled & bitOf(type);
        if (wizard && selected && !off) {
            setup.ModifyDataTypes(bitOf(type), 0);
            result = 0;
        } else if ((wizard && !selected) || (!wizard && ((!selected && locked) || off))) {
            setup.ModifyDataTypes(0, bitOf(type));
            result = 0;
        }
    }
    if (!wizard)
        return result;
    for (int group = 1; group <= 3; ++group)
        setup.SetIgnoreFlags(-1, group, 0);
    for (int type = 0; type <= kLastPresetType; ++type) {
        std::uint16_t direction = 0;
        bool locked = false;
        if (ParseDirectionPreset(type, direction, locked))
            applyDirectionPreset(setup, type, direction);
    }
    return 0;
}

} // namespace quenlo2
