#pragma once

#include "quenlo2/admin/adminsettings.h"

#include "syncdialogs/layout/controlneighbourhood.h"
#include "syncdialogs/sheets/kavrelpropertypage.h"

#include <cstdint>

namespace quenlo2 {

class CPageCollection;

/// What a partnership synchronises: the calendar, contacts, notes, e-mail, bookmarks and files,
/// as far as the phone, the PC application and the administrator allow, the boxes of what is
/// not offered closed up. Every change is stored at once. In the wizard the page makes the pages
/// that follow it from the choice and keeps the step count; in the settings sheet it enables
/// the other pages by the choice, names the PC application and can reset the partnership.
class CDataTypePage : public syncdialogs::CKavrelPropertyPage, public IDataTypeChoices
{
public:
    static constexpr std::uint32_t kSettingsTemplate = 20503;
    static constexpr std::uint32_t kWizardTemplate = 20504;

    static constexpr std::uint32_t kCalendarBox = 20649;
    static constexpr std::uint32_t kContactsBox = 20646;
    static constexpr std::uint32_t kEmailBox = 20601;
    static constexpr std::uint32_t kNotesBox = 20602;
    static constexpr std::uint32_t kBookmarksBox = 20755;
    static constexpr std::uint32_t kFilesBox = 20801;
    static constexpr std::uint32_t kAdvancedButton = 20616;
    static constexpr std::uint32_t kResetButton = 20623;
    static constexpr std::uint32_t kPresetsButton = 20903;
    static constexpr std::uint32_t kApplicationHeading = 20742;

    /// The pages that the page makes and enables stay the collection's.
    explicit CDataTypePage(CPageCollection* pages, std::uint32_t templateId = kSettingsTemplate);
    ~CDataTypePage() override;

    /// Cancels the page of a settings sheet that is closed from outside.
    void CancelPage();
    bool IsResetConfirmed() const { return m_bResetConfirmed; }

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnApply() override;
    int OnWizardNext() override;
    int OnWizardBack() override;

    // What the administrator's presets set.
    CKavrelPropertyPage& DataTypePage() override { return *this; }
    void LockDataType(std::uint32_t bits) override;
    void SetDataTypeSelected(std::uint32_t bits, bool selected) override;

    /// Boxes to the main record (`store`), or back.
    void TransferSetup(bool store);
    bool IsAnySelected() const;
    /// Whether the partnership still needs the page of its PC application.
    bool IsEnginePageNeeded() const;
    void UpdateStepCount();
    /// In the settings sheet, the other pages enabled by the choice.
    void UpdateDependentPages();

    int m_bCalendar = 1;
    int m_bContacts = 1;
    int m_bEmail = 1;
    int m_bNotes = 1;
    int m_bBookmarks = 1;
    int m_bFiles = 1;

protected:
    void RegisterControls() override;
    bool DoDataExchange(bool save) override;
    bool OnCommand(std::uint32_t id, std::uint16_t code) override;

private:
    bool isWizard() const;
    void addBoxesToFamily();
    void setBookmarksText();
    void dropFollowingPages();
    void showApplicationHeading();
    void offerChoices();
    void makeFollowingPages();
    void OnDataTypeClicked();
    void OnResetClicked();
    /// Explains, data type by data type, what the administrator's presets fix.
    void OnShowPresets();
    void showNothingSelected();

    bool m_bResetConfirmed = false;
    CPageCollection* m_pPages;
    std::uint32_t m_dwAvailableTypes = 0;
    std::uint32_t m_dwAllowedTypes = 0;
    syncdialogs::CControlFamily m_family{0};
    CAdminSettings m_admin;
};

} // namespace quenlo2
