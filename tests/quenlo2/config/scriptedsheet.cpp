/*
 * Plays a user's choices on the partnership pages without showing a window, and makes whole
 * partnerships that way. MakePartnership registers a ScriptedPages, opens a configuration and runs
 * its wizard; a sheet from MakeSheet then writes the scripted choice into the request's setup
 * collection and returns the scripted answer. The sheets share the ScriptedPages by reference, for
 * both its settings and its counters, so it must outlive them.
 */
#include "scriptedsheet.h"

#include "quenlo2/config/kavrelconfig.h"
#include "quenlo2/devices/capabilityupdate.h"
#include "quenlo2/devices/connecteddeviceobject.h"
#include "quenlo2/devices/devicesupport.h"
#include "quenlo2/devices/supporteddevices.h"

#include "quenlo2/pimsetup/contactrules.h"
#include "quenlo2/pimsetup/notesdefaults.h"
#include "quenlo2/pimsetup/organizerdefaults.h"
#include "quenlo2/pimsetup/orghelper.h"
#include "quenlo2/pimsetup/outlookdefaults.h"
#include "quenlo2/pimsetup/pimdefaults.h"

#include "mapi/helper/mapihelper.h"
#include "notes/noteshelper.h"

#include "quenlo2/environment/environment.h"
#include "syncmodel/environment/environmentcontrol.h"

#include "platform/registry.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/text/datewindow.h"

using namespace quenlo2;

namespace {

class ScriptedSheet : public IPartnershipSheet
{
public:
    ScriptedSheet(ScriptedPages& pages, const SheetRequest& request)
        : m_pages(pages)
        , m_request(request)
    {}

    // The choice is written before duringSheet runs, so the callback meets setups that are already
    // filled in. The answer is read again afterwards: a callback may change what is returned, but
    // that does not undo the choice.
    int DoModal() override
    {
        ++m_pages.shown;
        if (m_request.kind == SheetRequest::Kind::Wizard && m_pages.answer == kWizardFinish)
            choose();
        if (m_pages.duringSheet)
            m_pages.duringSheet();
        return m_pages.answer;
    }

    void Close(int) override {}
    // Applies the choice whatever the request's kind and the scripted answer are, unlike DoModal.
    int AdvanceLockedSelection() override
    {
        choose();
        return 0;
    }
    std::optional<std::uint32_t> PimPageDataTypes() const override { return 0xFFu; }
    std::optional<bool> SynchroniseNowChoice() const override { return m_pages.synchroniseNow; }
    std::optional<bool> RepeatChoice() const override { return false; }
    bool RestartChoice() const override { return false; }

private:
    // The first option set wins, in the order address book, Outlook, Organizer, Notes, calendar
    // file; with none set, Windows 7 contacts are chosen. The request must carry a setup
    // collection, as its pointer is dereferenced unchecked.
    void choose()
    {
        CSetupCollection& setups = *m_request.setups;
        if (m_pages.addressBook) {
            setups.SetPimApplication(kPimAddressBook);
            PrepareAddressBookSetup(setups);
            const std::uint32_t kept = m_pages.email ? 0x50 : 0x10;
            // Comes after the defaults so that this selection has the last word. The second mask
            // is the complement of the first within 16 bits: with e-mail 0x50 and 0xFFAF, without
            // it 0x10 and 0xFFEF.
            setups.m_SynchSetup.ModifyDataTypes(kept, 0xFFFF & ~kept);
            return;
        }
        if (m_pages.outlook) {
            chooseOutlook(setups);
            return;
        }
        if (m_pages.organizer) {
            chooseOrganizer(setups);
            return;
        }
        if (m_pages.notes) {
            chooseNotes(setups);
            return;
        }
        if (!m_pages.calendarFile.isEmpty()) {
            chooseContactsAndCalendar(setups);
        } else {
            setups.SetPimApplication(kPimWindows7);
            setups.m_SynchSetup.SetApplicationNodes(1, 0xFF, m_pages.pcKey);
            setups.m_SynchSetup.SetPrefChar(1, syncmodel::kContacts, 65001);
            setups.m_SynchSetup.ModifyDataTypes(0x10, 0xFFEF);
        }
        // Reached only by the calendar file and Windows 7 choices, which pass version 0. Outlook,
        // Organizer and Notes add their rules themselves with their own version, and the address
        // book returns without looking at contactMaps.
        if (m_pages.contactMaps)
            AddContactPropertyRules(setups.GetPimApplication(), 0, setups);
    }

    void chooseOutlook(CSetupCollection& setups)
    {
        constexpr int kOutlook2007 = 12;
        setups.SetPimApplication(kPimOutlook);
        mapi::CMapiHelper helper;
        helper.Initialise();
        // The helper has to stay initialised for the length of this call; the contact rules below
        // do not use it, so it is closed before them.
        PrepareOutlookSetup(setups, &helper, kOutlook2007, false, nullptr);
        helper.UnInitialise();
        if (m_pages.contactMaps)
            AddContactPropertyRules(kPimOutlook, kOutlook2007, setups);
    }

    void chooseOrganizer(CSetupCollection& setups)
    {
        constexpr int kOrganizer6 = 6;
        setups.SetPimApplication(kPimOrganizer);
        // Starts empty and is passed by reference, so a helper that the preparation creates lives
        // until this function returns.
        std::unique_ptr<COrgHelper> helper;
        PrepareOrganizerSetup(setups, helper, kOrganizer6);
        if (m_pages.contactMaps)
            AddContactPropertyRules(kPimOrganizer, kOrganizer6, setups);
    }

    /// The runtime is started from the notes.ini that the settings name, as the page does once
    /// the user has found it.
    void chooseNotes(CSetupCollection& setups)
    {
        constexpr int kNotes8 = 8;
        setups.SetPimApplication(kPimNotes);
        notes::CNotesHelper helper;
        helper.Initialise(false, platform::Registry::user(),
                          GetEnvironmentControl().GetSettingsKey(), QStringLiteral("NotesIni"),
                          QStringLiteral("Vossa_Notes50.dll"), QStringLiteral("Local"));
        // A runtime that did not start is passed on as null rather than as an unusable helper, and
        // the rest of the choice is still made.
        PrepareNotesSetup(setups, helper.IsReady() ? &helper : nullptr, kNotes8);
        helper.Terminate();
        if (m_pages.contactMaps)
            AddContactPropertyRules(kPimNotes, kNotes8, setups);
    }

    /// The appointments, events, anniversaries, to-dos and contacts of Windows Vista's stores.
    void chooseContactsAndCalendar(CSetupCollection& setups)
    {
        constexpr std::uint32_t kCalendarAndContacts = 0x1F;
        setups.SetPimApplication(kPimVista);
        setups.m_SynchSetup.SetApplicationNodes(1, 0xFF, QStringLiteral("VISTAPIM"));
        // Relies on the type constants being consecutive from appointments to contacts.
        for (int type = syncmodel::kAppointments; type <= syncmodel::kContacts; ++type)
            setups.m_SynchSetup.SetPrefChar(1, type, 65001);
        // Keeps the low five bits, 0x1F, and names the rest, 0xFFE0, in the second mask.
        setups.m_SynchSetup.ModifyDataTypes(kCalendarAndContacts, 0xFFFF & ~kCalendarAndContacts);
        setups.GetVistaPIMSetup()->SetCalendarName(m_pages.calendarFile);
        if (m_pages.calendarMonthsAhead != 0)
            setups.m_SynchSetup.SetEndTime(syncmodel::kAppointments, m_pages.calendarMonthsAhead,
                                           syncmodel::kWindowMonths);
    }

    ScriptedPages& m_pages;
    // A copy, but its setups pointer still leads to the caller's collection, which must exist
    // whenever a choice is made.
    SheetRequest m_request;
};

} // namespace

// Counts sheets built, while DoModal counts sheets shown; one used only through
// AdvanceLockedSelection raises the first count alone.
std::unique_ptr<IPartnershipSheet> ScriptedPages::MakeSheet(const SheetRequest& request)
{
    ++made;
    return std::make_unique<ScriptedSheet>(*this, request);
}

std::int32_t ScriptedPages::SetupPropertyMaps(std::uint16_t pimApplication, int version,
                                              CSetupCollection& setups)
{
    // Only calls through this interface are counted. The rules that a sheet's own choice adds go
    // straight to AddContactPropertyRules.
    ++propertyMapsWritten;
    return AddContactPropertyRules(pimApplication, version, setups);
}

// The pages stay registered from before Open until after Close and are then withdrawn, so no
// pointer to the caller's object is left behind. An empty device list returns before anything is
// registered.
QString MakePartnership(const QString& serialNumber, const QString& model, ScriptedPages& pages,
                        std::int16_t kind)
{
    CDeviceSupport support;
    if (LoadSupportedDevices(support, SupportedDevicesPath()) <= 0)
        return {};
    // As when such a phone attaches: the configuration server's values for it, its sizes among
    // them, replace those of its model's record.
    if (kind == kKindProprietary)
        UpdateCapabilities(&support, kProprietaryList, model, serialNumber, nullptr);
    CConnectedDeviceObject device;
    device.kind = kind;
    device.serialNumber = serialNumber;
    device.typeDesignator = model;
    device.modelName = model;
    SetPartnershipPages(&pages);
    CKavrelConfig configuration;
    // The wizard runs only if Open returned 1; either failure makes the result empty.
    const bool made = configuration.Open(QStringLiteral("test"), &device, &support, false) == 1
                      && configuration.RunWizard(nullptr) == 0;
    // Read while the configuration is still open, and handed out only if the wizard succeeded.
    const QString settings = configuration.SettingsFilePath();
    configuration.Close();
    SetPartnershipPages(nullptr);
    return made ? settings : QString();
}
