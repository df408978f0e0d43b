#pragma once

#include "syncdialogs/base/kavrelcomboboxctrl.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace syncdialogs {
class CKavrelPropertyPage;
}
namespace syncmodel {
class CSynchSetup;
}

namespace quenlo2 {

/// What the presets set on the PC application selection page.
class IPimApplicationChoice
{
public:
    virtual ~IPimApplicationChoice() = default;
    /// Selects the entry of the application number in the page's application box.
    virtual void SelectApplication(int application) = 0;
    virtual void EnableApplicationBox(bool enable) = 0;
};

/// What the presets set on the data-type page: its check boxes by data-type bits (calendar 15,
/// contacts 0x10, bookmarks 0x20, e-mail 0x40, notes 0x80, files 0x10000).
class IDataTypeChoices
{
public:
    virtual ~IDataTypeChoices() = default;
    /// The page itself.
    virtual syncdialogs::CKavrelPropertyPage& DataTypePage() = 0;
    /// Disables the check boxes of every kind that has one of the bits.
    virtual void LockDataType(std::uint32_t bits) = 0;
    /// Sets the check box value of the kind of these bits.
    virtual void SetDataTypeSelected(std::uint32_t bits, bool selected) = 0;
};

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

    /// The application's name string formatted into the template; empty for an unlisted number.
    static QString FormatApplicationName(const QString& nameTemplate, int application);
    /// Whether anything is locked of the offered data types (bookmarks and files taken from
    /// `otherTypes`), or the PC application is.
    bool HasLockedSettings(std::uint32_t types, std::uint32_t otherTypes) const;
    /// The text that describes the presets of one data type; empty when none applies.
    QString DescribePreset(int dataType) const;
    /// Shows the summary of what is locked; 1 (OK) without a dialog when nothing is. With a page
    /// the dialog runs as its child (−1 while it runs another).
    int ShowSummary(syncdialogs::CKavrelPropertyPage* page, std::uint32_t types,
                    std::uint32_t otherTypes) const;
    /// Locks and sets the data-type page's check boxes as the selection presets say.
    std::int32_t ApplyPresetsToDataTypePage(IDataTypeChoices* page, std::uint32_t types,
                                            std::uint32_t otherTypes) const;
    /// Selects the preset PC application on its page and locks the box when it is locked.
    std::int32_t ApplyPimPreset(IPimApplicationChoice* page) const;
    /// Hides the page's administrator button (20903) when nothing is locked for the partnership;
    /// 1, or E_POINTER without a page.
    std::int32_t ShowAdminButton(syncdialogs::CKavrelPropertyPage* page) const;

    // The data-type choice of the direction page (its box 20900).
    /// Shows and fills the box when a direction preset applies to one of the partnership's data
    /// types, else hides it and moves the direction controls up into its place. 1.
    int InitDataTypeChoice(syncdialogs::CKavrelPropertyPage* page);
    /// −1 when nothing is chosen.
    int GetSelectedDataType();
    int AddDataTypeItem(const QString& text, int dataType);
    int AddDataTypeItemById(std::uint32_t stringId, int dataType);
    /// The PC side's name for the chosen type; E_FAIL without a page or a choice.
    std::int32_t GetSelectedTypeTargetName(syncdialogs::CKavrelPropertyPage* page,
                                           const QString& applicationName, QString& text);
    /// For the chosen type (the calendar's four with it); 1 with no choice, E_FAIL without a page.
    std::int32_t ApplyTwoWayDirection(syncdialogs::CKavrelPropertyPage* page);
    std::int32_t ApplyOneWayDirection(bool secondDirection, syncdialogs::CKavrelPropertyPage* page);
    std::int32_t ApplyReplaceDirection(syncdialogs::CKavrelPropertyPage* page);
    /// The chosen type's direction, the preset's when it is locked (which disables the three
    /// direction buttons); 1 with no choice, E_FAIL without a page.
    std::int32_t GetDirectionWithPreset(std::uint16_t& direction,
                                        syncdialogs::CKavrelPropertyPage* page);
    /// Enables the replace box (20760) unless a locked preset or the files type forbid it.
    std::int32_t UpdateReplaceOption(syncdialogs::CKavrelPropertyPage* page);
    bool IsDirectionChoiceFree();
    syncdialogs::CKavrelComboBoxCtrl& DataTypeChoice() { return m_dataTypeChoice; }

private:
    /// The machine's text of a value; none without one, or when it needs more than
    /// `bufferBytes` (UTF-16 with its terminator).
    std::optional<QString> machineText(const QString& name, int bufferBytes) const;

    QString m_key;
    syncdialogs::CKavrelComboBoxCtrl m_dataTypeChoice;
};

} // namespace quenlo2
