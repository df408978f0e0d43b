#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace syncmodel {
class CSynchSetup;
}

namespace quenlo2 {

/// The presets with which an administrator fixes and locks parts of every partnership of a
/// computer, under "SOFTWARE\%COMPANY%\%PRODUCT%\Settings\Admin": the PC application, which data
/// types are offered, pre-selected or locked, their directions, and the data location. Only
/// reads. A missing key or value, or a text longer than its value's room, is no preset.
class CAdminSettings
{
public:
    CAdminSettings();

    /// The PC application number that the presets name, or -1.
    int GetPimApplication() const;
    bool IsPimLocked() const;
    /// 1, 5, 29 or 0.
    int GetExpandComplexRepeats() const;
    /// The folder for the partnerships' data: the user's preset first, then the machine's.
    QString GetSynchDataLocation() const;
    bool IsLocationOrRooms() const;
    /// The data types (bit n for type n) that the administrator switched off.
    std::uint32_t GetDisabledDataTypes() const;
    /// "1" to "4", or empty.
    QString GetSelectionPreset(int dataType) const;
    /// "1" to "6", or empty.
    QString GetDirectionPreset(int dataType) const;
    /// False when there is no preset.
    bool ParseSelectionPreset(int dataType, bool& selected, bool& locked) const;
    bool ParseDirectionPreset(int dataType, std::uint16_t& direction, bool& locked) const;
    /// The value name for a data type: the template with the type's name in place of "%s".
    static QString MakeValueName(const QString& nameTemplate, int dataType);
    /// Applies the selection presets to a new partnership (`wizard`) or an existing one, and
    /// for a new one the directions too. 1 when nothing changed, else 0.
    int ApplyPresetsToSetup(syncmodel::CSynchSetup& setup, bool wizard) const;

private:
    /// The machine's text of a value; none without one, or when it needs more than
    /// `bufferBytes` (UTF-16 with its terminator).
    std::optional<QString> machineText(const QString& name, int bufferBytes) const;

    QString m_key;
};

} // namespace quenlo2
