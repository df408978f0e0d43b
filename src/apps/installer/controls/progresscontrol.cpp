/*
 * Draws one row per package on the progress page and turns byte or step counts into bar positions
 * and percentages. Fill makes the rows once; after that PackageStarted names the running package,
 * and SetRange and SetPosition act on that package's row, so PackageStarted has to come before
 * them when the package changes. FindRow links a package index to its row and keeps the result in
 * m_currentRow, which RefreshCurrent and the next PackageStarted read. Geometry is worked out
 * lazily: scrolling and filling set m_layoutDirty, and LayOut runs at the next paint.
 */
#include "installer/controls/progresscontrol.h"

#include "installer/config/installerconfig.h"
#include "installer/controls/accessibleobject.h"
#include "installer/controls/look.h"
#include "installer/controls/progressbar.h"
#include "installer/controls/scrollbar.h"
#include "installer/controls/scrollstrip.h"
#include "installer/controls/skinimage.h"
#include "installer/main/installerwnd.h"
#include "installer/pages/progresspage.h"

#include <QPaintEvent>
#include <QPainter>

namespace installer {
namespace {

constexpr int kRowLeft = 108;
constexpr int kIconLeft = 64;
constexpr int kIconSize = 32;
constexpr int kDoneIcon = 819;
constexpr int kThirdPartyNote = 20287;
/// The bar passing this per mille answers an open cancel question.
constexpr std::uint32_t kCloseQuestionAt = 900;

} // namespace

// One line of the list. The record is a plain pointer that the row doesn't own, and a null bar
// marks a third-party package, so code that touches the bar has to test it first.
struct CProgressControl::Row
{
    PackageRecord* package = nullptr;
    std::unique_ptr<CProgressbar> bar;
    int percentX = 0;
    QImage icon;
    // Measured from the control's upper edge with the scroll offset already taken off, so it is
    // negative for rows scrolled out above.
    int top = 0;
    int bottom = 0;
    QString name;
    QString note;
    // The figure on screen. At 100 the paint shows the completion mark instead of a bar percentage
    // or a note.
    int lastPercent = 0;
};

CProgressControl::CProgressControl(CProgressPage* page, int reserved)
    : CWindowBase(page)
    , m_page(page)
{
    setObjectName(QStringLiteral("progresscontrol"));
    setGeometry(0, 0, page->width() - 4, page->height() - (reserved + 228));
    CProgressbar::SetProgressListExists(true);
    show();
}

// Defined here because the header only declares Row, CProgressbar and CScrollStrip, and unique_ptr
// needs the complete types to destroy them.
CProgressControl::~CProgressControl() = default;

void CProgressControl::CreateChildren()
{
    m_scrollStrip = std::make_unique<CScrollStrip>(this, kUpId, kDownId,
                                                   CScrollStrip::Margins{10, 9}, kRowPitch);
}

// Without a configuration it returns false and leaves m_filled unset, so a later call can still
// make the rows.
bool CProgressControl::Fill()
{
    if (m_filled)
        return false;
    CInstallerConfig* config = GetInstallerConfig();
    if (!config)
        return false;
    // Counts the main package together with the hidden ones. SetRange, SetPosition and
    // PackageStarted divide the main bar by this number and take the indices below it to be the
    // group's.
    m_groupSize = int(config->CountPackagesOfKind(kMainPackage, kHiddenPackage));
    AddRow(config->GetMainPackageIndex());
    // Outside install mode the list holds no more than the main row. In install mode the add-ons
    // come before the third-party packages, with at most 499 taken of each kind.
    if (GetPageMode() == kModeInstall) {
        for (const int kind : {int(kAddOnPackage), int(kExternalPackage)}) {
            std::vector<int> indices;
            config->CollectPackagesOfKind(indices, kind, 0);
            for (std::size_t made = 0; made < indices.size() && made < 499; ++made)
                AddRow(indices[made]);
        }
    }
    // The texts have to exist before the accessible objects below, which take their names from the
    // rows.
    BuildTexts();
    m_layoutDirty = true;

    CAccessibleObject* accessible = CreateAccessible(GetRowCount() + 1, QAccessible::Window);
    accessible->SetName(QString());
    for (const auto& row : m_rows) {
        auto* spoken = new CAccessibleObject(this, 0);
        spoken->SetName(row->name);
        spoken->SetRole(QAccessible::ProgressBar);
        spoken->SetStateBits(kStateFocusable | kStateFocused);
        spoken->SetReportsFocus(true);
        // An object that the parent doesn't take stays with this code and has to be deleted here.
        if (!accessible->AddChildObject(spoken))
            delete spoken;
    }
    m_filled = true;
    update();
    return true;
}

// Adds nothing for a negative or unknown index, for a hidden package, or in install mode for a
// package with status 3. The row count can therefore be smaller than the package count, and a row
// number is not a package index.
void CProgressControl::AddRow(int packageIndex)
{
    CInstallerConfig* config = GetInstallerConfig();
    PackageRecord* package = nullptr;
    if (packageIndex < 0 || !config->GetPackage(packageIndex, package))
        return;
    if (GetPageMode() == kModeInstall && package->status == 3)
        return;
    if (package->kind == kHiddenPackage)
        return;
    auto row = std::make_unique<Row>();
    row->package = package;
    if (package->kind != kExternalPackage) {
        // The new row isn't in m_rows yet, so the current count is its own row number, and the bar
        // ids follow the rows: row 2 gets kFirstBarId + 2.
        row->bar = std::make_unique<CProgressbar>(this, kFirstBarId + GetRowCount(), false);
        // The percentage column follows the first bar wider than 450. Narrower bars leave the base
        // at 450, and once it is larger, later bars no longer change it.
        if (m_percentBase <= 450)
            m_percentBase = std::max(450, row->bar->width());
        row->bar->SetRange(kBarRange, true);
    }
    row->icon = PackageIcon(package);
    // The raw pointer stays valid while m_rows grows, because the vector moves the unique_ptr and
    // not the Row itself.
    if (packageIndex == config->GetMainPackageIndex())
        m_mainRow = row.get();
    m_rows.push_back(std::move(row));
}

void CProgressControl::BuildTexts()
{
    CInstallerWnd* main = GetInstallerWnd();
    for (const auto& row : m_rows) {
        QString title;
        if (main)
            main->GetTitleOf(row->package, title);
        row->name = QStringLiteral("%1 %2").arg(title, row->package->version);
        if (row->package->kind == kExternalPackage)
            row->note = LanguageText(kThirdPartyNote, title);
    }
}

// Sets m_currentRow as a side effect and clears it first, so a failed search leaves no current
// row. Callers that still need the previous row must read it before calling.
CProgressControl::Row* CProgressControl::FindRow(int packageIndex)
{
    CInstallerConfig* config = GetInstallerConfig();
    PackageRecord* package = nullptr;
    m_currentRow = nullptr;
    if (!config || !config->GetPackage(packageIndex, package))
        return nullptr;
    // A hidden package reports to the main row; every other package to its own row, found by
    // its record: third-party packages have no product code to tell them apart.
    if (package->kind == kHiddenPackage) {
        m_currentRow = m_mainRow;
        return m_currentRow;
    }
    for (const auto& row : m_rows) {
        if (row->package == package)
            m_currentRow = row.get();
    }
    return m_currentRow;
}

void CProgressControl::SetRange(std::uint64_t total)
{
    Row* row = FindRow(m_currentIndex);
    if (!row || !row->bar)
        return;
    const bool group = m_mainRow && m_groupSize > 0
                       && (row->package->kind == kMainPackage
                           || row->package->kind == kHiddenPackage || row == m_mainRow);
    // For the group the package's total is kept aside and the bar stays at kBarRange, as several
    // packages share it. SetPosition does the scaling.
    if (group) {
        m_subRange = total;
        row->bar->SetRange(kBarRange, true);
    } else {
        // The clamp keeps a total beyond 32 bits from wrapping round to a small one.
        row->bar->SetRange(std::uint32_t(std::min<std::uint64_t>(total, UINT32_MAX)), true);
    }
}

void CProgressControl::SetPosition(std::uint64_t value)
{
    Row* row = FindRow(m_currentIndex);
    if (!row || !row->bar)
        return;
    CProgressbar& bar = *row->bar;
    // Scales the package's progress into its share of the main bar. With a bar of 1000, 4
    // packages, 1 done and the current one half way, share is 250 and the value becomes 125 + 250
    // = 375. Testing m_subRange avoids a division by zero before SetRange has given a total.
    // Shares round down: with 3 packages the last one ends at 333 + 666 = 999, and PackageStarted
    // fills the rest.
    if (row == m_mainRow && m_groupSize > 0 && m_subRange > 0 && m_currentIndex < m_groupSize) {
        const std::uint32_t share = bar.GetTotal() / std::uint32_t(m_groupSize);
        value = std::uint64_t(double(share) * (double(value) / double(m_subRange)))
                + std::uint64_t(m_subPackagesDone) * bar.GetTotal() / std::uint64_t(m_groupSize);
    }
    // Done before the test for zero, so a first report of 0 already marks the bar as started
    // without moving it.
    bar.SetStarted();
    if (m_page->IsBusy())
        bar.SetMode(CProgressbar::kReverseMode);
    if (value == 0)
        return;
    bar.SetPosition(std::uint32_t(std::min<std::uint64_t>(value, UINT32_MAX)));
    // The 1000ull widens the product to 64 bits, since the position can be near UINT32_MAX.
    const std::uint32_t perMille =
        bar.GetTotal() == 0 ? 0 : bar.GetPos() * 1000ull / bar.GetTotal();
    if (perMille > kCloseQuestionAt && !m_page->IsConfirmationClosed()) {
        m_page->CloseMessage();
        m_page->SetConfirmationClosed();
        m_page->EnableCancel();
    } else if (!CInstallerPage::IsHelpShown() && perMille > 50) {
        m_page->EnableCancel();
    }
    RefreshCurrent();
}

// Works on m_currentRow, so FindRow must have run for the package. It repaints just the percentage
// box, and only when the whole percent changes, which keeps frequent position reports cheap.
void CProgressControl::RefreshCurrent()
{
    Row* row = m_currentRow;
    if (!row || !row->bar)
        return;
    row->bar->TakeChanged();
    const int percent = row->bar->GetTotal() == 0
                            ? 0
                            : int(std::uint64_t(row->bar->GetPos()) * 100 / row->bar->GetTotal());
    if (percent != row->lastPercent) {
        row->lastPercent = percent;
        update(Visual(this, PercentBox(*row)));
    }
}

// Has two paths. An index that is already the page's current package only shows its row; a
// different index first finishes the row of the previous package and then makes the new one
// current.
void CProgressControl::PackageStarted(int index)
{
    m_currentIndex = index;
    if (index == m_page->CurrentPackage()) {
        Row* row = FindRow(index);
        // Once part of the group is done the main row is already the one shown, so there is no
        // need to scroll to it again.
        if (row == m_mainRow && m_subPackagesDone > 0)
            return;
        if (row && m_needsScroll) {
            const auto found =
                std::find_if(m_rows.begin(), m_rows.end(),
                             [row](const auto& candidate) { return candidate.get() == row; });
            ScrollTo(int(found - m_rows.begin()));
        }
        update();
        RefreshCurrent();
        return;
    }
    // FindRow hasn't run for the new index yet, so m_currentRow still points to the row of the
    // package that has just ended.
    if (Row* previous = m_currentRow) {
        if (previous->bar) {
            if (previous != m_mainRow || index == m_lastCounted) {
                previous->bar->SetPosition(previous->bar->GetTotal());
            } else {
                // A member of the group has ended, so the main bar isn't filled; the count moves
                // its base on instead. In a group of 3, going from index 0 to 1 makes the count 1,
                // and SetPosition then starts from 1 * 1000 / 3 = 333.
                ++m_subPackagesDone;
                if (m_subPackagesDone > m_groupSize)
                    previous->bar->SetPosition(previous->bar->GetTotal());
                m_lastCounted = index;
            }
            previous->bar->TakeChanged();
        }
        if (previous->package->kind == kExternalPackage
            || previous->package->kind == kAddOnPackage) {
            // Third-party rows have no bar to derive a percentage from, so setting 100 here is
            // what replaces their note with the completion mark.
            previous->lastPercent = 100;
        } else if (index == m_groupSize) {
            // The first index past the group means that the main package and its hidden ones are
            // through, so the main row is completed whatever rounding left open.
            previous->lastPercent = 100;
            if (previous->bar) {
                previous->bar->SetPosition(previous->bar->GetTotal());
                previous->bar->TakeChanged();
            }
        }
        update();
    }
    m_page->SetCurrentPackage(index);
    FindRow(index);
}

void CProgressControl::ResetBars()
{
    for (const auto& row : m_rows) {
        if (row->bar)
            row->bar->SetRange(0, false);
    }
}

// With a base of 450, percentX is 108 + 450 - 55 = 503, so the box runs from 508 to 558, where a
// bar of that width ends.
QRect CProgressControl::PercentBox(const Row& row) const
{
    return QRect(row.percentX + 5, row.top + 7, 50, 30);
}

// Places the rows from m_scrollOffset. Does nothing while the layout is current, so whatever moves
// rows has to set m_layoutDirty first.
void CProgressControl::LayOut()
{
    if (!m_layoutDirty)
        return;
    int k = 0;
    int lowest = 0;
    for (const auto& row : m_rows) {
        // With an offset of 50, row 0 lands at -35 and row 1 at 15, the place that the first row
        // has when nothing is scrolled.
        row->top = kRowPitch * k++ - m_scrollOffset + 15;
        row->percentX = kRowLeft + m_percentBase - 55;
        row->bottom = row->top + 37;
        if (row->bar) {
            // The bar is a child window and not part of this control's painting, so it is moved
            // here and hidden unless it fits completely.
            row->bar->SetPosition(kRowLeft, row->top + 8);
            row->bar->setVisible(row->top + 8 >= 0
                                 && row->top + 8 + row->bar->height() <= height());
        }
        const int nameBottom =
            row->top - 8 + MeasureParagraph(width() - 56 - kRowLeft, row->name, GetTextFont());
        lowest = std::max({lowest, nameBottom, row->top + 24, row->bottom});
    }
    // Whether scrolling is needed is settled once, before the first paint with rows. Adding the
    // offset back to the lowest edge gives the height of the unscrolled list.
    if (!m_paintedOnce && m_scrollStrip) {
        if (lowest + m_scrollOffset <= height()) {
            m_scrollStrip->Hide();
            m_needsScroll = false;
        } else {
            // Lets the last row reach the top: 5 rows give a range of 200.
            m_scrollRange = kRowPitch * (GetRowCount() - 1);
            m_scrollStrip->Bar().SetRange(0, m_scrollRange);
            m_needsScroll = true;
            m_page->RedrawSeparators();
        }
    }
    m_layoutDirty = false;
    // A layout before Fill doesn't count as the first paint, so the scrolling decision waits until
    // there are rows.
    m_paintedOnce = m_filled;
}

void CProgressControl::paintEvent(QPaintEvent* event)
{
    LayOut();
    QPainter painter(this);
    const QImage background = SkinImage(729);
    // The source rectangle is the control's place in its parent, so the part of the picture that
    // belongs to this place is drawn and not its corner.
    if (!background.isNull())
        painter.drawImage(QPoint(0, 0), background, QRect(pos(), size()));
    painter.setPen(TextColour());
    const QImage done = SkinImage(kDoneIcon);
    const bool mirrored = IsRightToLeft();
    for (const auto& row : m_rows) {
        // Rows scrolled out of the area to paint cost nothing to draw.
        if (row->top + 40 < event->rect().top() || row->top - 8 > event->rect().bottom())
            continue;
        if (!row->icon.isNull())
            painter.drawImage(Visual(this, QRect(kIconLeft, row->top - 8, kIconSize, kIconSize)),
                              row->icon);
        const QRect name = DrawParagraph(painter, this, kRowLeft, row->top - 8, width() - 56,
                                         row->name, GetTextFont());
        const QRect box = PercentBox(*row);
        if (row->lastPercent >= 100) {
            DrawSkin(painter, VisualX(this, box.left(), done.width()), box.top() - 5, done);
        } else if (row->bar) {
            const QString percent = mirrored ? QStringLiteral("% %1").arg(row->lastPercent)
                                             : QStringLiteral("%1 %").arg(row->lastPercent);
            // The figure stands in the middle of its box, level with the bar, so that it is read
            // apart from the bar's end.
            const QRect line(box.left(), row->bar->y() + row->bar->height() / 2 - 10, box.width(),
                             20);
            DrawLine(painter, this, line, percent, GetTextFont(), Qt::AlignHCenter);
        } else {
            DrawParagraph(painter, this, kRowLeft, name.bottom() + 1, row->percentX + 55, row->note,
                          GetTextFont());
        }
    }
}

// Puts the given row at the top. m_topRow is set before the bar moves, so a position notice for
// this move finds the row unchanged in OnVScroll and causes no second layout. The strip's width is
// left out of the repaint.
void CProgressControl::ScrollTo(int topRow)
{
    if (topRow < 0 || topRow >= GetRowCount())
        return;
    m_topRow = topRow;
    m_scrollOffset = topRow * kRowPitch;
    if (m_scrollStrip)
        m_scrollStrip->Bar().SetPosition(m_scrollOffset, kScrollThumbPosition);
    m_layoutDirty = true;
    update(QRect(0, 0, width() - CScrollStrip::kWidth, height()));
}

// Moves by one row per command. It also returns true at either end of the list, where nothing
// moves.
bool CProgressControl::Command(int id, int)
{
    if (!isEnabled() || !m_scrollStrip || !m_scrollStrip->IsShown())
        return false;
    if (id == kUpId && m_topRow > 0)
        ScrollTo(m_topRow - 1);
    else if (id == kDownId && m_topRow < GetRowCount() - 1
             && m_scrollOffset < m_scrollStrip->Bar().GetMaximum())
        ScrollTo(m_topRow + 1);
    return true;
}

void CProgressControl::OnVScroll(int code, int position)
{
    if (code != kScrollThumbPosition || !m_paintedOnce)
        return;
    // The division snaps to whole rows: position 120 gives row 2 and an offset of 100.
    const int row = position / kRowPitch;
    if (row != m_topRow && row < GetRowCount()) {
        m_topRow = row;
        m_scrollOffset = row * kRowPitch;
        m_layoutDirty = true;
        update(QRect(0, 0, width() - CScrollStrip::kWidth, height()));
    }
}

void CProgressControl::ApplyReadingDirection()
{
    CWindowBase::ApplyReadingDirection();
    if (m_currentRow && m_currentRow->bar)
        m_currentRow->bar->ApplyReadingDirection();
}

// Null for a row number out of range and also for a third-party row, which has no bar.
CProgressbar* CProgressControl::BarOf(int row) const
{
    return row >= 0 && row < GetRowCount() ? m_rows[std::size_t(row)]->bar.get() : nullptr;
}

PackageRecord* CProgressControl::PackageOf(int row) const
{
    return row >= 0 && row < GetRowCount() ? m_rows[std::size_t(row)]->package : nullptr;
}

int CProgressControl::LastPercentOf(int row) const
{
    return row >= 0 && row < GetRowCount() ? m_rows[std::size_t(row)]->lastPercent : 0;
}

QString CProgressControl::NameOf(int row) const
{
    return row >= 0 && row < GetRowCount() ? m_rows[std::size_t(row)]->name : QString();
}

QString CProgressControl::NoteOf(int row) const
{
    return row >= 0 && row < GetRowCount() ? m_rows[std::size_t(row)]->note : QString();
}

} // namespace installer
