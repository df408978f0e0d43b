#include "quenlo2/pimsetup/notesdefaults.h"

#include "quenlo2/admin/adminsettings.h"
#include "quenlo2/pimsetup/contactrules.h"
#include "quenlo2/setup/setupcollection.h"

#include "notes/noteshelper.h"
#include "syncmodel/results.h"

namespace quenlo2 {

namespace {

using syncmodel::CSynchSetup;

using syncmodel::kPcNode;
constexpr std::int32_t kUtf8 = 65001;
constexpr std::int16_t kShadowLagDays = 0;
constexpr std::int16_t kShadowLagMinutes = 90;
constexpr std::uint16_t kUndeletedTypes = 0x40;
constexpr std::uint16_t kExpandedRepeats = 2;
constexpr std::uint32_t kRoomsAsLocation = 2;
constexpr int kFirstVersion = 4;
constexpr int kLastVersion = 8;

/// The databases that the user's notes.ini names: the mail file for the calendar and e-mail,
/// the address book for contacts. What cannot be read stays empty.
void applyUserDatabases(syncmodel::CNotesSetup& record, const notes::CNotesHelper& helper)
{
    QString server;
    QString mailFile;
    helper.GetMailServerAndFile(nullptr, server, mailFile);
    record.SetServer(syncmodel::kAppointments, server);
    record.SetFile(syncmodel::kAppointments, mailFile);
    record.SetServer(syncmodel::kEmail, server);
    record.SetFile(syncmodel::kEmail, mailFile);
    QString namesFile;
    helper.GetNamesFile(nullptr, namesFile);
    record.SetFile(syncmodel::kContacts, namesFile);
}

/// The engine of the version; false for a version without one.
bool applyVersion(CSynchSetup& setup, int version)
{
    if (version == kFirstVersion) {
        setup.SetApplicationNodes(kPcNode, kNotesDataTypes, QStringLiteral("NOTES45"));
        setup.SetAppVersion(kPcNode, 0, 4);
        setup.SetAppVersion(kPcNode, 1, 5);
        return true;
    }
    if (version > kFirstVersion && version <= kLastVersion) {
        setup.SetApplicationNodes(kPcNode, kNotesDataTypes, QStringLiteral("NOTES50"));
        setup.SetAppVersion(kPcNode, 0, std::int16_t(version));
        setup.SetAppVersion(kPcNode, 1, 0);
        return true;
    }
    return false;
}

void applyMainDefaults(CSynchSetup& setup)
{
    setup.SetUseShadowTimes(kPcNode, kNotesDataTypes);
    setup.SetUseUndeletes(kPcNode, kUndeletedTypes);
    setup.SetExpandRepeatMask(kExpandedRepeats);
    for (int type = syncmodel::kAppointments; type <= syncmodel::kEmail; ++type) {
        if (type == syncmodel::kBookmarks)
            continue;
        setup.SetPrefChar(kPcNode, type, kUtf8);
        setup.SetShadowLagMinutes(kPcNode, type, kShadowLagMinutes);
        setup.SetShadowLagDays(kPcNode, type, kShadowLagDays);
    }
}

/// Rooms of a Notes appointment travel as its location when the administrator asks for it.
void applyAdministratorPresets(CSetupCollection& setups)
{
    const CAdminSettings admin;
    CSynchSetup& setup = setups.m_SynchSetup;
    setup.ModifyRunFlags2(kPcNode, std::uint32_t(admin.GetExpandComplexRepeats()), 0);
    if (!admin.IsLocationOrRooms())
        return;
    setup.ModifyRunFlags2(kPcNode, kRoomsAsLocation, 0);
    syncmodel::CMapSetup& maps = setups.m_MapSetup;
    if (!maps.ResetDataType(syncmodel::kAppointments))
        return;
    constexpr int kBoth = syncmodel::CMapSetup::kMapIn | syncmodel::CMapSetup::kMapOut;
    const QString location = QStringLiteral("LOCATION");
    maps.AddPropertyMapPair(syncmodel::kAppointments, location, {}, kBoth, location, kBoth, {},
                            location);
    maps.AddPropertyMap(syncmodel::kAppointments, location, syncmodel::CMapSetup::kMapIn, {},
                        QStringLiteral("X-ROOMS"));
}

} // namespace

std::int32_t PrepareNotesSetup(CSetupCollection& setups, const notes::CNotesHelper* helper,
                               int version)
{
    if (setups.GetPimApplication() != kPimNotes)
        return syncmodel::E_FAIL;
    CSynchSetup& setup = setups.m_SynchSetup;
    setup.ModifyDataTypes(kNotesDataTypes, 0);
    syncmodel::CNotesSetup& record = *setups.GetNotesSetup();
    record.Reset();
    if (helper)
        applyUserDatabases(record, *helper);
    const std::int32_t result = applyVersion(setup, version) ? syncmodel::S_OK : syncmodel::E_FAIL;
    applyMainDefaults(setup);
    applyAdministratorPresets(setups);
    AddContactPropertyRules(kPimNotes, version, setups);
    return result;
}

} // namespace quenlo2
