/*
 * Edits the stored calendar window, a count and a unit for the past and for the future, along with
 * one filter bit. Load copies the setup into members and controls. Next and Apply both run
 * Validate and then Save, which compares the new window with the stored one before overwriting it,
 * because that difference decides what is marked for the next run. The counts and the check box
 * travel through UpdateData, while the unit boxes are read and set directly. The three unit
 * functions outside the class are free functions, so other pages can use them.
 */
#include "quenlo2/pages/calendarpage.h"

#include "quenlo2/pages/datatype/textwithmessage.h"
#include "quenlo2/pimsetup/pagemessages.h"
#include "quenlo2/setup/setupcollection.h"

#include "platform/resources/formatmessage.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"
#include "syncmodel/datetime/isodate.h"

#include <QComboBox>
#include <QLineEdit>

namespace quenlo2 {

namespace {

constexpr std::uint32_t kPastSpin = 20653;
constexpr std::uint32_t kFutureSpin = 20654;
constexpr std::uint32_t kCaption = 20000;
const QString kNumberFormat = u"%d"_qs;
constexpr std::uint32_t kRangeMessage = 20009;
constexpr std::uint32_t kNumberMessage = 20092;
constexpr std::uint32_t kFirstUnitString = 20026;
// The position in this table is both the item index in the unit boxes and the offset from
// kFirstUnitString, so the units, the strings and the items must stay in the same order.
constexpr std::int16_t kUnits[] = {1, 7, 30, 365};
constexpr int kCalendarType = 0;
constexpr std::uint16_t kCalendarTypes = 0xF;
constexpr std::uint16_t kRestrictBit = 0x1;
constexpr int kWindowDates = 4;

using syncmodel::CDateTime;

CDateTime boundary(const CDateTime& now, int count, int unit, bool before)
{
    CDateTime out = now;
    syncmodel::ComputeWindowBoundary(out, now, count, unit, before);
    return out;
}

/// The first stored calendar window date, else the window's end.
CDateTime referenceDate(const syncmodel::CSynchSetup& setup)
{
    QString text;
    for (int i = 0; i < kWindowDates && text.isEmpty(); ++i) {
        // A window date counts only if its flag bit is set and its text is not empty. With flags
        // 0x6, date 1 is tried first, and date 2 only if date 1 is empty.
        if (setup.GetWindowDateFlags() & (1u << i))
            text = setup.GetWindowDateText(i);
    }
    if (text.isEmpty())
        text = setup.GetEndTimeText(kCalendarType);
    CDateTime date;
    syncmodel::ParseIsoDateTime(&text, date);
    return date;
}

} // namespace

// A unit that is not in the table selects item 0. For example, 30 gives item 2, while 14 gives 0.
int WindowUnitItem(int unit)
{
    for (int i = 0; i < int(std::size(kUnits)); ++i) {
        if (kUnits[i] == unit)
            return i;
    }
    return 0;
}

// Items 0 to 2 map to 1, 7 and 30. Any other item, a negative one included, gives 365.
std::int16_t WindowUnitOfItem(int item)
{
    return item >= 0 && item < 3 ? kUnits[item] : kUnits[3];
}

void FillWindowUnits(syncdialogs::CKavrelComboBoxCtrl& box)
{
    for (int i = 0; i < int(std::size(kUnits)); ++i)
        box.AddString(syncdialogs::LoadResourceString(kFirstUnitString + std::uint32_t(i)));
    box.SetCurSel(0);
}

CCalendarPage::CCalendarPage()
    : CKavrelPropertyPage(kPageId)
{}

void CCalendarPage::RegisterControls()
{
    AddComboBox(kPastUnitBox, m_pastUnitBox);
    AddComboBox(kFutureUnitBox, m_futureUnitBox);
    AddStaticText(20698, 5);
    for (const std::uint32_t id : {20699u, 20703u, 20704u, 20701u, 20702u})
        AddStaticText(id, 3);
    AddCheckButton(kRestrictBox);
    SkipControl(kPastCountEdit);
    SkipControl(kFutureCountEdit);
    AddStaticBitmap(20700, 5004);
}

// The exchange stops at the first count that fails, so a bad past count leaves the future count
// and the check box unread.
bool CCalendarPage::DoDataExchange(bool save)
{
    if (!DDX_TextWithMessage(*this, save, kPastCountEdit, kNumberFormat, kNumberMessage, kCaption,
                             m_nPastCount)
        || !DDX_TextWithMessage(*this, save, kFutureCountEdit, kNumberFormat, kNumberMessage,
                                kCaption, m_nFutureCount))
        return false;
    ExchangeCheck(save, kRestrictBox, m_bRestrict);
    return true;
}

bool CCalendarPage::OnInitDialog()
{
    CKavrelPropertyPage::OnInitDialog();
    m_pastSpin.Attach(GetDlgItem(kPastSpin), qobject_cast<QLineEdit*>(GetDlgItem(kPastCountEdit)));
    m_futureSpin.Attach(GetDlgItem(kFutureSpin),
                        qobject_cast<QLineEdit*>(GetDlgItem(kFutureCountEdit)));
    for (syncdialogs::CSpinButtonCtrl* spin : {&m_pastSpin, &m_futureSpin})
        spin->SetRange(kLowestCount, kHighestCount);
    // The unit boxes need their items before Load selects one, which is why Load runs last.
    FillWindowUnits(m_pastUnitBox);
    FillWindowUnits(m_futureUnitBox);
    for (const std::uint32_t id : {kPastCountEdit, kFutureCountEdit}) {
        // textEdited, and activated on the boxes below, are emitted for user input only, so the
        // values that Load sets do not mark the page as modified through these connections.
        if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id)))
            QObject::connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(true); });
    }
    for (const std::uint32_t id : {kPastUnitBox, kFutureUnitBox}) {
        if (auto* box = qobject_cast<QComboBox*>(GetDlgItem(id)))
            QObject::connect(box, &QComboBox::activated, this, [this] { SetModified(true); });
    }
    Load();
    return true;
}

bool CCalendarPage::OnSetActive()
{
    const bool result = CKavrelPropertyPage::OnSetActive();
    if (QWidget* box = GetDlgItem(kPastUnitBox))
        box->setFocus();
    NotifySheet(syncdialogs::PSWIZB_BACK | syncdialogs::PSWIZB_NEXT);
    return result;
}

int CCalendarPage::OnWizardNext()
{
    if (!Validate())
        return syncdialogs::kWizardStay;
    Save();
    return CKavrelPropertyPage::OnWizardNext();
}

bool CCalendarPage::OnApply()
{
    if (!Validate())
        return false;
    Save();
    return CKavrelPropertyPage::OnApply();
}

void CCalendarPage::Load()
{
    if (!m_pSetupCollection)
        return;
    const syncmodel::CSynchSetup& setup = m_pSetupCollection->m_SynchSetup;
    m_nPastCount = setup.GetStartCount(kCalendarType);
    m_nFutureCount = setup.GetEndCount(kCalendarType);
    m_pastUnitBox.SetCurSel(WindowUnitItem(setup.GetStartUnit(kCalendarType)));
    m_futureUnitBox.SetCurSel(WindowUnitItem(setup.GetEndUnit(kCalendarType)));
    m_bRestrict = (setup.GetFilterFlags() & kRestrictBit) ? 1 : 0;
    // Only the counts and the check box still have to reach their controls; the unit boxes were
    // set directly above.
    UpdateData(false);
}

bool CCalendarPage::Validate()
{
    if (!UpdateData(true))
        return false;
    // Both ends are included: 1 and 99 pass, 0 and 100 are refused.
    const auto inRange = [](int count) { return count >= kLowestCount && count <= kHighestCount; };
    if (inRange(m_nPastCount) && inRange(m_nFutureCount))
        return true;
    // Another page may be in front when the sheet applies, so this one is brought forward before
    // the message about its fields appears.
    if (m_pSheet && m_pSheet->GetActivePage() != this)
        m_pSheet->SetActivePage(this);
    ShowPageMessage(window(),
                    platform::formatMessage(syncdialogs::LoadResourceString(kRangeMessage),
                                            kLowestCount, kHighestCount));
    return false;
}

void CCalendarPage::Save()
{
    if (!m_pSetupCollection || !UpdateData(true))
        return;
    syncmodel::CSynchSetup& setup = m_pSetupCollection->m_SynchSetup;
    const std::int16_t past = WindowUnitOfItem(m_pastUnitBox.GetCurSel());
    const std::int16_t future = WindowUnitOfItem(m_futureUnitBox.GetCurSel());
    // Validate has already limited the counts to 99, so they fit into 16 bits.
    const std::int16_t pastCount = std::int16_t(std::max(m_nPastCount, 1));
    const std::int16_t futureCount = std::int16_t(std::max(m_nFutureCount, 1));
    bool newSource = false;
    if (m_pSetupCollection->GetDeviceProtocol() == kProtocolSyncML) {
        syncmodel::CDateTime now;
        syncmodel::GetCurrentDateTime(now, false);
        // All four boundaries start from the same moment, so an unchanged count and unit give
        // equal dates and mark nothing.
        const auto oldStart = boundary(now, setup.GetStartCount(kCalendarType),
                                       setup.GetStartUnit(kCalendarType), true);
        const auto oldEnd =
            boundary(now, setup.GetEndCount(kCalendarType), setup.GetEndUnit(kCalendarType), false);
        const auto newStart = boundary(now, pastCount, past, true);
        const auto newEnd = boundary(now, futureCount, future, false);
        // An earlier start is a window change as long as it does not lie before the reference
        // date; beyond that date the calendar types are marked as a new source. A later end is
        // looked at only if the start did not move back. A window that only shrinks gets no mark.
        if (newStart < oldStart) {
            if (!(newStart < referenceDate(setup)))
                setup.GetResynchFlags()->ModifyWindowChange(1, kCalendarTypes, 0);
            else
                newSource = true;
        } else if (newEnd > oldEnd) {
            setup.GetResynchFlags()->ModifyWindowChange(1, kCalendarTypes, 0);
        }
    } else {
        // Here the stored numbers are compared, not the dates, and narrowing counts too. Replacing
        // 1 of unit 7 by 7 of unit 1 is a change.
        newSource = pastCount != setup.GetStartCount(kCalendarType)
                    || past != setup.GetStartUnit(kCalendarType)
                    || futureCount != setup.GetEndCount(kCalendarType)
                    || future != setup.GetEndUnit(kCalendarType);
    }
    // Storing has to wait until here, since the comparisons above read the old window from the
    // same setup.
    setup.SetStartTime(kCalendarType, pastCount, past);
    setup.SetEndTime(kCalendarType, futureCount, future);
    if (newSource)
        setup.GetResynchFlags()->ModifyNewSource(kCalendarTypes, 0);
    setup.ModifyFilterFlags(m_bRestrict ? kRestrictBit : 0, m_bRestrict ? 0 : kRestrictBit);
}

} // namespace quenlo2
