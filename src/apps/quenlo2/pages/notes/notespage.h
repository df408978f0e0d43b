#pragma once

#include "syncdialogs/base/kavrelcomboboxctrl.h"
#include "syncdialogs/layout/controlneighbourhood.h"
#include "syncdialogs/sheets/kavrelpropertypage.h"

#include <array>
#include <cstdint>
#include <memory>

namespace notes {
class CNotesHelper;
}
namespace syncmodel {
class CNotesSetup;
}

namespace quenlo2 {

/// The page of a Lotus Notes partnership: for the calendar, the contacts and e-mail, a server
/// and a database on it, listed from the user's Notes client; the password of the Notes ID in
/// its advanced settings. A database without the forms that its data needs is refused.
class CNotesPage : public syncdialogs::CKavrelPropertyPage
{
public:
    static constexpr std::uint32_t kPageId = 20511;
    static constexpr std::uint32_t kAdvancedButton = 20751;

    /// One kind of data that the page gives a server and a database.
    struct Group
    {
        /// The data types, as the neighbourhood's mask and in the record's enabled flags.
        std::uint32_t dataTypes;
        /// The record's type that stands for the group.
        int recordType;
        std::uint32_t heading;
        std::uint32_t serverLabel;
        std::uint32_t serverCombo;
        std::uint32_t databaseLabel;
        std::uint32_t databaseCombo;
    };
    enum GroupIndex { kCalendarGroup, kContactsGroup, kEmailGroup, kGroupCount };
    static const std::array<Group, kGroupCount> kGroups;

    CNotesPage();
    ~CNotesPage() override;

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;
    int OnWizardNext() override;

    /// The defaults of a Notes partnership of that version, read from the user's notes.ini.
    std::int32_t PrepareSetup(int version, int flags) override;
    std::int32_t AddPropertyRules(int version) override;
    std::int32_t GetDataTypeMask() override;

    /// The page's Notes runtime, started the first time; none without a usable Notes.
    notes::CNotesHelper* EnsureNotesHelper();
    /// The six texts from the combo boxes into the record (`store`), or back; false when a
    /// text does not fit the record.
    bool ExchangeServers(bool store);
    /// Whether every group in use has a database that holds its forms; shows why not.
    bool Validate();
    /// The local entry and the servers that the user's client knows.
    void FillServerList(syncdialogs::CKavrelComboBoxCtrl& combo);
    /// The server's databases, keeping the database chosen before.
    void FillDatabaseList(syncdialogs::CKavrelComboBoxCtrl& combo, const QString& server);
    /// Lists the group's databases afresh when its server changed since.
    void OnDatabaseListFocus(int group);
    void OnAdvanced();

protected:
    void RegisterControls() override;
    bool OnCommand(std::uint32_t id, std::uint16_t code) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    syncmodel::CNotesSetup* record() const;
    bool storeAndValidate();
    syncdialogs::CKavrelComboBoxCtrl& serverCombo(int group) { return m_combos[2 * group]; }
    syncdialogs::CKavrelComboBoxCtrl& databaseCombo(int group) { return m_combos[2 * group + 1]; }
    /// Whether the partnership synchronises the group's data.
    bool isInUse(int group) const;
    void watchCombos();
    void arrangeGroups();
    /// The group's database list when its box or its text gets the focus; −1 for another.
    int databaseGroupOf(const QObject* watched) const;

    std::array<syncdialogs::CKavrelComboBoxCtrl, 2 * kGroupCount> m_combos;
    std::unique_ptr<notes::CNotesHelper> m_helper;
    std::array<bool, kGroupCount> m_serverChanged{true, true, true};
    syncdialogs::CControlNeighbourhood m_neighbourhood;
};

} // namespace quenlo2
