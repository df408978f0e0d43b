#pragma once

#include "syncdialogs/base/kavrelcomboboxctrl.h"
#include "syncdialogs/sheets/kavrelpropertypage.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>

namespace syncmodel {
class CPimCalendarSetup;
}

namespace quenlo2 {

/// The page of a Windows Contacts partnership: the Windows Calendar calendar that it
/// synchronises, chosen from the calendars kept on this computer, typed as a name or a full path,
/// or browsed for. The two systems' pages differ only in their template, PC application, engine
/// and data types.
class CWindowsContactsPage : public syncdialogs::CKavrelPropertyPage
{
public:
    static constexpr std::uint32_t kCalendarCombo = 20818;
    static constexpr std::uint32_t kCalendarLabel = 20819;
    static constexpr std::uint32_t kCalendarText = 20820;
    static constexpr std::uint32_t kCalendarButton = 20618;

    CWindowsContactsPage(std::uint32_t pageId, std::uint16_t pimApplication);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;
    int OnWizardNext() override;
    bool OnCommand(std::uint32_t id, std::uint16_t code) override;
    void OnCancel() override;

    std::int32_t PrepareSetup(int version, int flags) override;
    std::int32_t AddPropertyRules(int version) override;
    std::int32_t GetDataTypeMask() override;

    /// Whether the chosen calendar can be stored; shows why not.
    bool CheckCalendar();

protected:
    void RegisterControls() override;

private:
    syncmodel::CPimCalendarSetup* calendarSetup() const;
    bool synchronisesCalendar() const;
    void fillCalendarList();
    QString chosenPath();
    bool mayMakeCalendar(const QString& path) const;
    /// False when the choice could not be stored, or its calendar could not be made.
    bool storeCalendar();
    /// Takes away the calendars that the page made but the one at `kept`, where each still holds
    /// only what the page wrote into it.
    void removeCalendarsMade(const QString& kept = {});
    void loadCalendar();
    void onSelectionChanged();
    void onBrowse();

    std::uint16_t m_nPimApplication;
    syncdialogs::CKavrelComboBoxCtrl m_calendars;
    /// The new, empty calendars that the page made for the names chosen, each with its content.
    std::map<QString, QByteArray> m_madeCalendars;
};

} // namespace quenlo2
