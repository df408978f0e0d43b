#include "quenlo2/pages/windowscontacts/windowscontactspage.h"

#include "quenlo2/pimsetup/contactrules.h"
#include "quenlo2/pimsetup/pagemessages.h"
#include "quenlo2/pimsetup/pimdefaults.h"
#include "quenlo2/setup/setupcollection.h"

#include "syncmodel/calendarsettings/windowscalendarfinder.h"
#include "syncmodel/results.h"

#include <QComboBox>
#include <QFileInfo>

namespace quenlo2 {

namespace {

constexpr std::uint32_t kCalendarTypes = 0x0F;
constexpr std::uint32_t kStringChooseCalendar = 20094;
constexpr std::uint32_t kStringNoCalendarFile = 9013;
constexpr std::uint32_t kImageBrowse = 9012;
constexpr std::uint32_t kImageBrowsePressed = 9013;
constexpr int kLabelFont = 5;
constexpr int kTextFont = 3;
/// The characters that the record holds of the calendar's path.
constexpr int kLongestCalendarPath = 259;

/// The name of the calendar that a stored path names: its file name without ".ics".
QString calendarNameOf(const QString& path)
{
    QString name = path;
    if (name.endsWith(u".ics"_qs))
        name.chop(4);
    return name.mid(name.lastIndexOf(u'/') + 1);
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
    if (synchronisesCalendar() && !CheckCalendar())
        return false;
    storeCalendar();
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
    AddComboBox(kCalendarCombo, m_calendars);
    AddButton(kCalendarButton, kImageBrowse, kImageBrowsePressed);
}

QString CWindowsContactsPage::chosenPath()
{
    UpdateData(true);
    return syncmodel::WindowsCalendarFile(m_calendars.GetSelectedText());
}

bool CWindowsContactsPage::CheckCalendar()
{
    UpdateData(true);
    const QString name = m_calendars.GetSelectedText();
    if (name.isEmpty()) {
        const QString label = LoadPageString(kCalendarLabel);
        const QString text = LoadPageString(kStringChooseCalendar);
        if (!label.isEmpty() && !text.isEmpty())
            ShowPageMessage(window(), label + u"\n\n"_qs + text);
        return false;
    }
    const QString path = syncmodel::WindowsCalendarFile(name);
    // A path longer than the record holds is refused rather than left unstored.
    if (path.size() > kLongestCalendarPath) {
        ShowTooLongMessage(window(), kLongestCalendarPath);
        return false;
    }
    syncmodel::CPimCalendarSetup* setup = calendarSetup();
    const bool stored = setup && path == setup->GetCalendarName();
    if (!stored && (path.isEmpty() || !QFileInfo(path).isFile())) {
        ShowPageMessage(window(), LoadPageString(kStringNoCalendarFile));
        return false;
    }
    return true;
}

void CWindowsContactsPage::storeCalendar()
{
    syncmodel::CPimCalendarSetup* setup = calendarSetup();
    const QString path = chosenPath();
    // No choice is no calendar to store: when the settings file could not be read, leaving the
    // page keeps the calendar that it could not list.
    if (path.isEmpty())
        return;
    if (setup && path != setup->GetCalendarName())
        setup->SetCalendarName(path);
}

void CWindowsContactsPage::loadCalendar()
{
    syncmodel::CPimCalendarSetup* setup = calendarSetup();
    if (!setup)
        return;
    const QString name = calendarNameOf(setup->GetCalendarName());
    if (name.isEmpty())
        m_calendars.SetCurSel(-1);
    else
        m_calendars.SelectExact(0, name);
    UpdateData(false);
}

void CWindowsContactsPage::onSelectionChanged()
{
    if (CheckCalendar())
        storeCalendar();
}

} // namespace quenlo2
