/*
 * Lets the user pick a Notes server and database for three groups of data and keeps the choice in
 * the partnership's record. Showing the page starts the Notes helper, arranges the groups and
 * loads the record into the combo boxes; leaving it stores them again, and Apply and Next also
 * validate what was stored. Server changes only mark a group's database list as stale, and the
 * list is read again when the database box gets the focus. Most methods accept a null helper or
 * record, since Notes or the setup collection may be absent.
 */
#include "quenlo2/pages/notes/notespage.h"

#include "quenlo2/admin/adminsettings.h"
#include "quenlo2/dialogs/findnotesinidlg.h"
#include "quenlo2/environment/environment.h"
#include "quenlo2/pages/notes/advnotesdlg.h"
#include "quenlo2/pimsetup/contactrules.h"
#include "quenlo2/pimsetup/notesdefaults.h"
#include "quenlo2/pimsetup/pagemessages.h"
#include "quenlo2/setup/setupcollection.h"

#include "notes/noteshelper.h"
#include "platform/registry.h"
#include "platform/resources/formatmessage.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"
#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/results.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

namespace quenlo2 {

namespace {

using syncdialogs::CKavrelComboBoxCtrl;

constexpr std::uint32_t kTitleLabel = 20736;
constexpr std::uint32_t kTextLabel = 20724;
constexpr int kTitleFont = 5;
constexpr int kTextFont = 3;
constexpr int kHeadingFont = 4;
constexpr std::uint32_t kStringLocalServer = 20031;
constexpr std::uint32_t kStringNoDatabase = 20094;
constexpr std::uint32_t kStringFormsMissing = 20095;
const QString kIniValue = u"NotesIni"_qs;
const QString kAddInName = u"Vossa_Notes50.dll"_qs;

/// The groups in the order in which they are stored and checked.
constexpr int kStoreOrder[] = {CNotesPage::kCalendarGroup, CNotesPage::kEmailGroup,
                               CNotesPage::kContactsGroup};

/// Shows the wait cursor while it lives.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Qt keeps override cursors on a stack, so a copy's destructor would restore once too often.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

/// Shows the text as the box's entry when it has one, else as typed text.
void showText(CKavrelComboBoxCtrl& combo, QComboBox* box, const QString& text)
{
    if (combo.SelectExact(0, text) >= 0 || !box)
        return;
    // The text matches no entry, so the old selection is cleared first; otherwise the typed name
    // would stand beside another entry's index.
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

} // namespace

// The order must follow GroupIndex, whose values index this table and, doubled, m_combos: the
// contacts group, 1, owns combos 2 and 3. A mask may span several types: 0xF covers four bits, yet
// the group has one server and one database, kept under its single record type.
const std::array<CNotesPage::Group, CNotesPage::kGroupCount> CNotesPage::kGroups = {{
    {0xF, syncmodel::kAppointments, 20672, 20674, 20627, 20675, 20628},
    {0x10, syncmodel::kContacts, 20673, 20676, 20630, 20677, 20631},
    {0x40, syncmodel::kEmail, 20743, 20744, 20745, 20746, 20747},
}};

CNotesPage::CNotesPage()
    : CKavrelPropertyPage(kPageId)
{}

CNotesPage::~CNotesPage()
{
    // EnsureNotesHelper drops a helper that is not ready, so one still held here gets both calls,
    // the add-in being unregistered while the runtime is still up.
    if (m_helper) {
        m_helper->UnregisterAddIn();
        m_helper->Terminate();
    }
}

syncmodel::CNotesSetup* CNotesPage::record() const
{
    return m_pSetupCollection ? m_pSetupCollection->GetNotesSetup() : nullptr;
}

void CNotesPage::RegisterControls()
{
    AddStaticText(kTitleLabel, kTitleFont);
    AddStaticText(kTextLabel, kTextFont);
    for (const Group& group : kGroups) {
        AddStaticText(group.serverLabel, kTextFont, true);
        AddStaticText(group.databaseLabel, kTextFont, true);
    }
    for (const Group& group : kGroups)
        AddStaticText(group.heading, kHeadingFont);
    for (int group = 0; group < kGroupCount; ++group) {
        // Server and database names may be typed as well as chosen.
        for (const std::uint32_t id : {kGroups[group].serverCombo, kGroups[group].databaseCombo}) {
            // Only an editable box has a line edit, which watchCombos needs to notice typing and
            // databaseGroupOf to recognise the focus.
            if (auto* box = qobject_cast<QComboBox*>(GetDlgItem(id)))
                box->setEditable(true);
        }
        AddComboBox(kGroups[group].serverCombo, serverCombo(group));
        AddComboBox(kGroups[group].databaseCombo, databaseCombo(group));
    }
    AddButton(kAdvancedButton, 9008, 9009);
}

notes::CNotesHelper* CNotesPage::EnsureNotesHelper()
{
    if (!m_helper) {
        m_helper = std::make_unique<notes::CNotesHelper>();
        const QString settingsKey = GetEnvironmentControl().GetSettingsKey();
        const platform::Registry user = platform::Registry::user();
        AskForMissingNotesIni(*m_helper, *this, user, settingsKey, kIniValue);
        // Initialise reports success with 0, and only then is the add-in registered.
        if (m_helper->Initialise(false, user, settingsKey, kIniValue, kAddInName,
                                 LoadPageString(kStringLocalServer))
            == 0)
            m_helper->RegisterAddIn(false, QString());
    }
    // Dropping an unusable helper lets callers test a plain null pointer, and makes the next call
    // start afresh, with the check for a missing notes.ini included.
    if (!m_helper->IsReady())
        m_helper.reset();
    return m_helper.get();
}

bool CNotesPage::OnInitDialog()
{
    CKavrelPropertyPage::OnInitDialog();
    if (m_helper) {
        const WaitCursor wait;
        // The client is asked for its servers once; the other two boxes copy the calendar box's
        // entries and select the first.
        FillServerList(serverCombo(kCalendarGroup));
        const int count = serverCombo(kCalendarGroup).GetCount();
        for (const int group : {kContactsGroup, kEmailGroup}) {
            serverCombo(group).ResetContent();
            for (int entry = 0; entry < count; ++entry) {
                QString text;
                serverCombo(kCalendarGroup).GetLBText(entry, text);
                serverCombo(group).AddString(text);
            }
            serverCombo(group).SetCurSel(0);
        }
    }
    serverCombo(kCalendarGroup).SetFocus();
    m_neighbourhood.SetDialog(window());
    // Cleared first, so that initialising again does not enter the controls twice.
    m_neighbourhood.RemoveAllControls();
    for (const Group& group : kGroups) {
        // The position in this array is the column, from 0 for the heading to 4 for the database
        // box; the group's mask is the key that arrangeGroups later shows or hides.
        const std::uint32_t columns[] = {group.heading, group.serverLabel, group.serverCombo,
                                         group.databaseLabel, group.databaseCombo};
        for (std::int16_t column = 0; column < std::int16_t(std::size(columns)); ++column)
            m_neighbourhood.AddControl(columns[column], group.dataTypes, column);
    }
    watchCombos();
    return true;
}

void CNotesPage::watchCombos()
{
    for (int group = 0; group < kGroupCount; ++group) {
        auto* server = qobject_cast<QComboBox*>(GetDlgItem(kGroups[group].serverCombo));
        auto* database = qobject_cast<QComboBox*>(GetDlgItem(kGroups[group].databaseCombo));
        if (!server || !database)
            continue;
        // Listing databases can be slow, so a new server only sets the flag here and
        // OnDatabaseListFocus does the work. The group is captured by value because the loop
        // variable is gone when the signal comes.
        const auto serverChanged = [this, group] {
            m_serverChanged[std::size_t(group)] = true;
            SetModified(true);
        };
        const auto databaseChanged = [this] { SetModified(true); };
        // Both activated and textEdited come from the user's actions, not from setting the text or
        // index in code, so loading the record does not mark the page as modified.
        QObject::connect(server, &QComboBox::activated, this, serverChanged);
        QObject::connect(database, &QComboBox::activated, this, databaseChanged);
        if (QLineEdit* edit = server->lineEdit())
            QObject::connect(edit, &QLineEdit::textEdited, this, serverChanged);
        if (QLineEdit* edit = database->lineEdit()) {
            QObject::connect(edit, &QLineEdit::textEdited, this, databaseChanged);
            edit->installEventFilter(this);
        }
        // The focus may arrive at the box or at its line edit, so the filter watches both.
        database->installEventFilter(this);
    }
}

int CNotesPage::databaseGroupOf(const QObject* watched) const
{
    for (int group = 0; group < kGroupCount; ++group) {
        auto* box = qobject_cast<QComboBox*>(GetDlgItem(kGroups[group].databaseCombo));
        if (box && (watched == box || watched == box->lineEdit()))
            return group;
    }
    return -1;
}

bool CNotesPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (const int group = databaseGroupOf(watched); group >= 0) {
            OnDatabaseListFocus(group);
            // False passes the event on; true would keep the box from handling its own focus.
            return false;
        }
    }
    return CKavrelPropertyPage::eventFilter(watched, event);
}

bool CNotesPage::isInUse(int group) const
{
    // Without a setup collection no group counts as in use, so OnSetActive disables them all.
    if (!m_pSetupCollection)
        return false;
    return m_pSetupCollection->m_SynchSetup.IsAnyDataTypeEnabled(kGroups[group].dataTypes);
}

bool CNotesPage::OnSetActive()
{
    EnsureNotesHelper();
    const bool shown = CKavrelPropertyPage::OnSetActive();
    arrangeGroups();
    ExchangeServers(false);
    for (int group = 0; group < kGroupCount; ++group) {
        const Group& ids = kGroups[group];
        // Enabling is separate from visibility: a group that arrangeGroups shows is still greyed
        // when the partnership does not synchronise its data.
        const bool enable = isInUse(group) && GetChildrenEnabled();
        for (const std::uint32_t id :
             {ids.heading, ids.serverLabel, ids.serverCombo, ids.databaseLabel, ids.databaseCombo})
            EnableDlgItem(id, enable);
    }
    NotifySheet(syncdialogs::PSWIZB_BACK | syncdialogs::PSWIZB_NEXT);
    return shown;
}

/// Shows the groups whose data phone, administrator and application allow; the e-mail group
/// only when the phone has mail folders.
void CNotesPage::arrangeGroups()
{
    if (!m_pSetupCollection)
        return;
    const CSetupCollection& setups = *m_pSetupCollection;
    // A type must pass all three masks. With 0x5F from both phone and application and 0x40
    // disabled by the administrator, 0x1F remains: calendar and contacts are shown and e-mail is
    // hidden. One common bit is enough to show a group.
    const std::uint32_t visible = setups.m_dwDeviceDataTypes
                                  & ~CAdminSettings().GetDisabledDataTypes()
                                  & setups.m_dwPcDataTypes;
    for (int group = 0; group < kGroupCount; ++group) {
        const std::uint32_t mask = kGroups[group].dataTypes;
        const bool shown = (visible & mask) && (group != kEmailGroup || setups.m_dwEmailFolders);
        shown ? m_neighbourhood.ShowGroup(mask) : m_neighbourhood.HideGroup(mask);
    }
    // Laid out once, after the visibility of every group is settled.
    m_neighbourhood.LayoutAll();
}

bool CNotesPage::OnKillActive()
{
    // Leaving the page stores the texts without validating them, so the user can go back with a
    // group unfinished.
    ExchangeServers(true);
    return CKavrelPropertyPage::OnKillActive();
}

bool CNotesPage::OnApply()
{
    if (!storeAndValidate())
        return false;
    return CKavrelPropertyPage::OnApply();
}

int CNotesPage::OnWizardNext()
{
    if (!storeAndValidate())
        return syncdialogs::kWizardStay;
    return CKavrelPropertyPage::OnWizardNext();
}

bool CNotesPage::storeAndValidate()
{
    // A name longer than the record holds is refused, never cut into another one.
    if (!ExchangeServers(true)) {
        ShowPageMessage(window(), LoadPageString(kStringNoDatabase));
        return false;
    }
    // Validate reads the record and not the boxes, so it must follow the exchange.
    return Validate();
}

bool CNotesPage::ExchangeServers(bool store)
{
    syncmodel::CNotesSetup* notes = record();
    // With nothing to exchange no text failed to fit, hence true; Validate is what refuses a
    // missing record.
    if (!notes || !window())
        return true;
    const QString local = LoadPageString(kStringLocalServer);
    if (store) {
        UpdateData(true);
        bool stored = true;
        for (const int group : kStoreOrder) {
            const QString server = serverCombo(group).GetSelectedText();
            const int type = kGroups[group].recordType;
            // The local entry is a display text from the resources, so the record keeps an empty
            // server for it and loading turns the empty name back. The &= does not short-circuit:
            // the remaining texts are still stored after one is refused.
            stored &= notes->SetServer(type, server == local ? QString() : server);
            stored &= notes->SetFile(type, databaseCombo(group).GetSelectedText());
        }
        return stored;
    }
    for (int group = 0; group < kGroupCount; ++group) {
        const QString server = notes->GetServer(kGroups[group].recordType);
        showText(serverCombo(group),
                 qobject_cast<QComboBox*>(GetDlgItem(kGroups[group].serverCombo)),
                 server.isEmpty() ? local : server);
        showText(databaseCombo(group),
                 qobject_cast<QComboBox*>(GetDlgItem(kGroups[group].databaseCombo)),
                 notes->GetFile(kGroups[group].recordType));
    }
    UpdateData(false);
    return true;
}

bool CNotesPage::Validate()
{
    syncmodel::CNotesSetup* notes = record();
    if (!notes)
        return false;
    // Validation can run while another page is in front; this one is brought forward so that the
    // user sees the boxes the message is about.
    const auto showHere = [this] {
        syncdialogs::CKavrelPropertySheet* sheet = GetSheet();
        if (sheet && sheet->GetActivePage() != this)
            sheet->SetActivePage(this);
    };
    // Missing names are looked for in all groups first, before the second loop has the helper
    // check a database.
    for (const int group : kStoreOrder) {
        if (isInUse(group) && notes->GetFile(kGroups[group].recordType).isEmpty()) {
            showHere();
            ShowPageMessage(window(), LoadPageString(kStringNoDatabase));
            return false;
        }
    }
    // Without a running Notes the forms cannot be checked, so the names are accepted as they
    // stand.
    if (!m_helper || !m_helper->IsReady())
        return true;
    const QString password = notes->GetPassword();
    const QString local = LoadPageString(kStringLocalServer);
    for (const int group : kStoreOrder) {
        if (!isInUse(group))
            continue;
        const QString server = notes->GetServer(kGroups[group].recordType);
        const QString database = notes->GetFile(kGroups[group].recordType);
        // A negative result means refusal. The data types go along because each group needs its
        // own forms, and the server may be empty here, which stands for the local one.
        if (m_helper->CheckDatabase(server, database, password, kGroups[group].dataTypes) >= 0)
            continue;
        showHere();
        databaseCombo(group).SetFocus();
        ShowPageMessage(window(),
                        platform::formatMessage(LoadPageString(kStringFormsMissing),
                                                server.isEmpty() ? local : server, database));
        return false;
    }
    return true;
}

void CNotesPage::FillServerList(CKavrelComboBoxCtrl& combo)
{
    combo.ResetContent();
    if (m_helper) {
        QStringList servers{LoadPageString(kStringLocalServer)};
        const syncmodel::CNotesSetup* notes = record();
        m_helper->GetServerList(servers, notes ? notes->GetPassword() : QString());
        for (const QString& server : servers)
            combo.AddString(server);
    }
    combo.SetCurSel(0);
}

void CNotesPage::FillDatabaseList(CKavrelComboBoxCtrl& combo, const QString& server)
{
    // Read before ResetContent, which empties the box.
    const QString remembered = combo.GetSelectedText();
    combo.ResetContent();
    if (m_helper) {
        QStringList databases;
        const syncmodel::CNotesSetup* notes = record();
        m_helper->ListDatabases(databases, server, notes ? notes->GetPassword() : QString());
        for (const QString& database : databases)
            combo.AddString(database);
    }
    if (combo.SelectExact(0, remembered) >= 0)
        return;
    // A remembered name that the server does not list is added rather than lost; the first entry
    // is chosen only when the box was empty.
    if (!remembered.isEmpty())
        combo.SelectOrAdd(remembered);
    else
        combo.SetCurSel(0);
}

void CNotesPage::OnDatabaseListFocus(int group)
{
    // The flags start as true, so the first focus lists the databases; after that a focus does
    // nothing until the server changes again.
    if (group < 0 || group >= kGroupCount || !m_serverChanged[std::size_t(group)] || !m_helper)
        return;
    const QString server = serverCombo(group).GetSelectedText();
    const WaitCursor wait;
    FillDatabaseList(databaseCombo(group), server);
    m_serverChanged[std::size_t(group)] = false;
}

bool CNotesPage::OnCommand(std::uint32_t id, std::uint16_t code)
{
    if (id == kAdvancedButton) {
        OnAdvanced();
        return true;
    }
    return CKavrelPropertyPage::OnCommand(id, code);
}

void CNotesPage::OnAdvanced()
{
    syncmodel::CNotesSetup* notes = record();
    if (!notes)
        return;
    CAdvNotesDlg dialog(window());
    if (m_helper)
        dialog.m_strIdFile = m_helper->GetKeyFileName();
    dialog.m_strPassword = notes->GetPassword();
    if (RunChildDialog(&dialog) != syncdialogs::IDOK)
        return;
    // The password goes straight into the record, without waiting for ExchangeServers, so the next
    // listing or validation already uses it. Cancel leaves the record alone.
    notes->SetPassword(dialog.m_strPassword);
    SetModified(true);
}

std::int32_t CNotesPage::PrepareSetup(int version, int)
{
    if (!m_pSetupCollection || m_pSetupCollection->GetPimApplication() != kPimNotes)
        return syncmodel::E_FAIL;
    // The helper may be null here, when Notes cannot be started.
    return PrepareNotesSetup(*m_pSetupCollection, EnsureNotesHelper(), version);
}

std::int32_t CNotesPage::AddPropertyRules(int version)
{
    if (!m_pSetupCollection)
        return syncmodel::E_FAIL;
    return AddContactPropertyRules(kPimNotes, version, *m_pSetupCollection);
}

std::int32_t CNotesPage::GetDataTypeMask()
{
    return std::int32_t(kNotesDataTypes);
}

} // namespace quenlo2
