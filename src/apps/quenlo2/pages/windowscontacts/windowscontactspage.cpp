#include "quenlo2/pages/windowscontacts/windowscontactspage.h"

#include "quenlo2/pimsetup/contactrules.h"
#include "quenlo2/pimsetup/pagemessages.h"
#include "quenlo2/pimsetup/pimdefaults.h"
#include "quenlo2/setup/setupcollection.h"

#include "platform/folders.h"
#include "syncmodel/calendarsettings/windowscalendarfinder.h"
#include "syncmodel/icalendar/icalhelper.h"
#include "syncmodel/results.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace quenlo2 {

namespace {

constexpr std::uint32_t kCalendarTypes = 0x0F;
constexpr std::uint32_t kStringChooseCalendar = 20094;
constexpr std::uint32_t kStringNoCalendarFile = 9013;
constexpr std::uint32_t kStringCalendarFiles = 20058;
constexpr std::uint32_t kImageBrowse = 9012;
constexpr std::uint32_t kImageBrowsePressed = 9013;
constexpr int kLabelFont = 5;
constexpr int kTextFont = 3;
/// The characters that the record holds of the calendar's path.
constexpr int kLongestCalendarPath = 259;

const QString kCalendarSuffix = u".ics"_qs;

/// What the box shows of a stored path: the calendar's name, its file name without ".ics", for a
/// calendar of Windows Calendar's folder; the whole path for a file elsewhere.
QString shownCalendarOf(const QString& path)
{
    const QFileInfo file(path);
    if (path.isEmpty() || file.path() != syncmodel::WindowsCalendarFolder()
        || !path.endsWith(kCalendarSuffix))
        return path;
    return file.fileName().chopped(kCalendarSuffix.size());
}

/// The file of what the box holds: a full path as it stands, a name as the calendar of that name
/// in Windows Calendar's folder. Empty for a name that would lead out of the folder.
QString calendarPathOf(const QString& text)
{
    if (QDir::isAbsolutePath(text))
        return QDir::cleanPath(text);
    QString name = text;
    if (name.endsWith(kCalendarSuffix))
        name.chop(kCalendarSuffix.size());
    return syncmodel::WindowsCalendarFile(name);
}

/// Where Browse opens: the folder of the chosen calendar, else Windows Calendar's folder, else the
/// home folder.
QString browseFolder(const QString& chosen)
{
    QStringList folders;
    if (!chosen.isEmpty())
        folders << QFileInfo(chosen).path();
    folders << syncmodel::WindowsCalendarFolder();
    for (const QString& folder : folders) {
        if (QFileInfo(folder).isDir())
            return folder;
    }
    return platform::knownFolder(platform::Folder::Home);
}

/// Makes a calendar that holds no entry yet, written as every calendar is written.
bool makeCalendar(const QString& path)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    return syncmodel::succeeded(syncmodel::CICalHelper().WriteCalendar(path));
}

/// The bytes of the file; empty when it cannot be read.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

CWindowsContactsPage::CWindowsContactsPage(std::uint32_t pageId, std::uint16_t pimApplication)
    : CKavrelPropertyPage(pageId)
    , m_nPimApplication(pimApplication)
{}

syncmodel::CPimCalendarSetup* CWindowsContactsPage::calendarSetup() const
{
    CSetupCollection* setups = GetSetupCollection();
    if (!setups)
        return nullptr;
    if (m_nPimApplication == kPimVista)
        return setups->GetVistaPIMSetup();
    return setups->GetWindows7PIMSetup();
}

bool CWindowsContactsPage::OnInitDialog()
{
    CKavrelPropertyPage::OnInitDialog();
    fillCalendarList();
    if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(kCalendarCombo)))
        QObject::connect(combo, &QComboBox::activated, this, [this](int) { onSelectionChanged(); });
    return true;
}

void CWindowsContactsPage::fillCalendarList()
{
    const QStringList names = syncmodel::LocalWindowsCalendars();
    for (const QString& name : names)
        m_calendars.AddString(name);
    if (!names.isEmpty())
        m_calendars.SetCurSel(0);
}

bool CWindowsContactsPage::synchronisesCalendar() const
{
    CSetupCollection* setups = GetSetupCollection();
    return setups && setups->m_SynchSetup.IsAnyDataTypeEnabled(kCalendarTypes);
}

bool CWindowsContactsPage::OnSetActive()
{
    const bool shown = CKavrelPropertyPage::OnSetActive();
    loadCalendar();
    if (GetSetupCollection())
        ApplyToChildren(synchronisesCalendar());
    NotifySheet(syncdialogs::PSWIZB_BACK | syncdialogs::PSWIZB_NEXT);
    return shown;
}

bool CWindowsContactsPage::OnKillActive()
{
    storeCalendar();
    return CKavrelPropertyPage::OnKillActive();
}

bool CWindowsContactsPage::OnApply()
{
    // A partnership of contacts alone, as every Windows 7 one is, needs no calendar: the list is
    // disabled then, and could not give one.
    const bool calendar = synchronisesCalendar();
    if (calendar && !CheckCalendar())
        return false;
    if (!storeCalendar() && calendar) {
        ShowPageMessage(window(), LoadPageString(kStringNoCalendarFile));
        return false;
    }
    return CKavrelPropertyPage::OnApply();
}

int CWindowsContactsPage::OnWizardNext()
{
    if (!OnApply())
        return syncdialogs::kWizardStay;
    return CKavrelPropertyPage::OnWizardNext();
}

std::int32_t CWindowsContactsPage::PrepareSetup(int, int)
{
    CSetupCollection* setups = GetSetupCollection();
    if (!setups || setups->GetPimApplication() != m_nPimApplication)
        return syncmodel::E_FAIL;
    return PrepareWindowsContactsSetup(*setups);
}

std::int32_t CWindowsContactsPage::AddPropertyRules(int version)
{
    CSetupCollection* setups = GetSetupCollection();
    if (!setups)
        return syncmodel::E_FAIL;
    return AddContactPropertyRules(m_nPimApplication, version, *setups);
}

std::int32_t CWindowsContactsPage::GetDataTypeMask()
{
    return std::int32_t(WindowsContactsDataTypes(m_nPimApplication));
}

void CWindowsContactsPage::RegisterControls()
{
    AddStaticText(kCalendarLabel, kLabelFont, false);
    AddStaticText(kCalendarText, kTextFont, true);
    // A calendar may be typed, by its name or as the full path of its file, as well as chosen.
    if (auto* box = qobject_cast<QComboBox*>(GetDlgItem(kCalendarCombo))) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
    }
    AddComboBox(kCalendarCombo, m_calendars);
    AddButton(kCalendarButton, kImageBrowse, kImageBrowsePressed);
}

QString CWindowsContactsPage::chosenPath()
{
    UpdateData(true);
    const QString text = m_calendars.GetSelectedText().trimmed();
    return text.isEmpty() ? QString() : calendarPathOf(text);
}

/// Where Windows Calendar keeps no list of its own, as on a computer where it has never run, a
/// calendar named for its folder that is not there yet is made, empty, when it is chosen. A file
/// elsewhere must be there: the page makes none outside that folder.
bool CWindowsContactsPage::mayMakeCalendar(const QString& path) const
{
    return QFileInfo(path).path() == syncmodel::WindowsCalendarFolder()
           && path.endsWith(kCalendarSuffix) && !syncmodel::WindowsCalendarListsCalendars();
}

bool CWindowsContactsPage::CheckCalendar()
{
    UpdateData(true);
    const QString text = m_calendars.GetSelectedText().trimmed();
    if (text.isEmpty()) {
        const QString label = LoadPageString(kCalendarLabel);
        const QString advice = LoadPageString(kStringChooseCalendar);
        if (!label.isEmpty() && !advice.isEmpty())
            ShowPageMessage(window(), label + u"\n\n"_qs + advice);
        return false;
    }
    const QString path = calendarPathOf(text);
    // A path longer than the record holds is refused rather than left unstored.
    if (path.size() > kLongestCalendarPath) {
        ShowTooLongMessage(window(), kLongestCalendarPath);
        return false;
    }
    // A name that would lead out of the folder names no calendar, even where none is stored yet.
    syncmodel::CPimCalendarSetup* setup = calendarSetup();
    const bool stored = setup && !path.isEmpty() && path == setup->GetCalendarName();
    if (!stored && (path.isEmpty() || (!QFileInfo(path).isFile() && !mayMakeCalendar(path)))) {
        ShowPageMessage(window(), LoadPageString(kStringNoCalendarFile));
        return false;
    }
    return true;
}

bool CWindowsContactsPage::storeCalendar()
{
    syncmodel::CPimCalendarSetup* setup = calendarSetup();
    const QString path = chosenPath();
    // No choice is no calendar to store: when the settings file could not be read, leaving the
    // page keeps the calendar that it could not list.
    if (path.isEmpty() || !setup || path == setup->GetCalendarName())
        return true;
    if (path.size() > kLongestCalendarPath)
        return false;
    // Only a calendar newly chosen is made: one that has gone since a run read it stays missing,
    // so that the run fails rather than taking the phone's entries for deleted on the PC.
    if (!QFileInfo::exists(path) && mayMakeCalendar(path)) {
        if (!makeCalendar(path))
            return false;
        m_madeCalendars[path] = contentOf(path);
    }
    setup->SetCalendarName(path);
    // A name that the user mistyped and then put right leaves no calendar of its own behind.
    removeCalendarsMade(path);
    return true;
}

void CWindowsContactsPage::removeCalendarsMade(const QString& kept)
{
    for (auto made = m_madeCalendars.begin(); made != m_madeCalendars.end();) {
        if (made->first == kept) {
            ++made;
            continue;
        }
        // A calendar that something wrote into since is no longer the page's to take away.
        if (contentOf(made->first) == made->second)
            QFile::remove(made->first);
        made = m_madeCalendars.erase(made);
    }
}

void CWindowsContactsPage::loadCalendar()
{
    syncmodel::CPimCalendarSetup* setup = calendarSetup();
    if (!setup)
        return;
    const QString shown = shownCalendarOf(setup->GetCalendarName());
    if (shown.isEmpty())
        m_calendars.SetCurSel(-1);
    else if (m_calendars.SelectExact(0, shown) < 0)
        SetDlgItemText(kCalendarCombo, shown);
    UpdateData(false);
}

void CWindowsContactsPage::onSelectionChanged()
{
    if (CheckCalendar())
        storeCalendar();
}

void CWindowsContactsPage::onBrowse()
{
    QFileDialog dialog(window());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (const QString filter = LoadPageString(kStringCalendarFiles); !filter.isEmpty())
        dialog.setNameFilter(filter);
    const QString chosen = chosenPath();
    dialog.setDirectory(browseFolder(chosen));
    if (QFileInfo(chosen).isFile())
        dialog.selectFile(QFileInfo(chosen).fileName());
    if (RunChildFileDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString shown = shownCalendarOf(QDir::cleanPath(dialog.selectedFiles().first()));
    if (m_calendars.SelectExact(0, shown) < 0)
        SetDlgItemText(kCalendarCombo, shown);
    if (CheckCalendar() && storeCalendar())
        SetModified(true);
}

void CWindowsContactsPage::OnCancel()
{
    // A partnership that the user gave up keeps no calendar that its page made for it.
    removeCalendarsMade();
    CKavrelPropertyPage::OnCancel();
}

bool CWindowsContactsPage::OnCommand(std::uint32_t id, std::uint16_t code)
{
    if (id == kCalendarButton) {
        onBrowse();
        return true;
    }
    return CKavrelPropertyPage::OnCommand(id, code);
}

} // namespace quenlo2
