/*
 * Keeps a position within a total and paints it from skin pictures, or runs a busy animation on a
 * timer. SetRange and SetPosition mostly just note that the bar has visibly changed; the owner has
 * to call TakeChanged, which requests the repaint. Two flags shared by all bars limit the painted
 * width. Where pictures are missing, the widget style draws the bar.
 */
#include "installer/controls/progressbar.h"

#include "installer/controls/accessibleobject.h"
#include "installer/controls/skinimage.h"

#include <QPainter>
#include <QStyleOptionProgressBar>
#include <QTimerEvent>

namespace installer {
namespace {

enum BarImage : int { kTrack = 730, kFill = 731, kLeftCap = 788, kEndPiece = 820 };
// m_frame counts from 1, and timerEvent wraps it at 4; both must change with the number of
// pictures here.
constexpr int kBusyFrames[] = {839, 840, 841, 842};
constexpr int kFramePeriod = 100;
/// A step of this many per cent of the current value or less leaves the bar as it is.
constexpr int kVisibleStep = 5;
/// The list's bars end here, whatever their own width.
constexpr int kListBarRight = 400;
/// The style's bar, drawn where the skin cannot give the pictures, counts this many steps.
constexpr int kBuiltInSteps = 1000;

bool webDownloadActive = false;
bool progressListExists = false;

// Multiplies in 64 bits, since 3,000,000 × 10,000 is already too large for 32. The result is
// rounded down: 5000 of 10000 becomes 100 of 200. An old total of 0 gives 0 and avoids the
// division.
std::uint32_t scaled(std::uint32_t value, std::uint32_t newTotal, std::uint32_t oldTotal)
{
    if (oldTotal == 0)
        return 0;
    return std::uint32_t(std::uint64_t(value) * newTotal / oldTotal);
}

} // namespace

void CProgressbar::SetWebDownloadActive(bool active)
{
    webDownloadActive = active;
}

void CProgressbar::SetProgressListExists(bool exists)
{
    progressListExists = exists;
}

CProgressbar::CProgressbar(QWidget* parent, int controlId, bool busy)
    : CWindowBase(parent)
    , m_busy(busy)
{
    SetControlId(controlId);
    const QImage track = SkinImage(kTrack);
    resize(track.isNull() ? QSize(400, 16) : track.size());
    CreateAccessible(0, QAccessible::StaticText)->SetName(QString());
    show();
}

CProgressbar::~CProgressbar()
{
    StopAnimation();
}

// Reads the old total from m_total, so it must run before the new one is stored.
void CProgressbar::Rescale(std::uint32_t newTotal)
{
    m_position = scaled(m_position, newTotal, m_total);
}

void CProgressbar::SetRange(std::uint32_t total, bool keepFraction)
{
    const std::uint32_t oldTotal = m_total;
    // Reverse mode keeps the fraction whatever keepFraction says, and reports a change each time.
    if (m_mode == kReverseMode) {
        Rescale(total);
        m_total = total;
        m_changed = true;
        return;
    }
    if (total == 0) {
        m_total = 0;
        m_position = 0;
        update();
        return;
    }
    if (oldTotal == 0) {
        m_total = total;
        m_position = 0;
        return;
    }
    // Compares whole per cents before and after. At 2500 of 10000, a new total of 5000 with
    // keepFraction gives 1250, still 25 %, and no change. Without it the bar goes to 50 % and is
    // marked.
    const std::uint64_t before = std::uint64_t(m_position) * 100 / oldTotal;
    if (total != oldTotal && keepFraction)
        Rescale(total);
    m_total = total;
    if (std::uint64_t(m_position) * 100 / m_total != before)
        m_changed = true;
}

void CProgressbar::SetPosition(std::uint32_t value)
{
    const std::uint32_t current = m_position;
    if (value == current)
        return;
    if (value == 0) {
        m_position = 0;
        return;
    }
    if (value > m_total)
        return;
    if (m_mode == kReverseMode && value < current) {
        m_position = value;
        // The lower value is kept in any case, but a drop counts as a change only above 5 %: from
        // 1000, 960 gives 4 and 940 gives 6. current cannot be 0 here, as value is below it.
        if (100 - std::uint64_t(value) * 100 / current > kVisibleStep)
            m_changed = true;
        return;
    }
    // A small step forward is not stored, so the next one is measured from the old value and steps
    // add up. From 1000, a value of 1050 gives 100 − 95 = 5 and is dropped; 1060 gives 6 and is
    // taken.
    if (value > current
        && (current == 0 || 100 - std::uint64_t(current) * 100 / value > kVisibleStep)) {
        m_position = value;
        m_changed = true;
    }
}

// Reading clears the mark, so one change is reported once.
bool CProgressbar::TakeChanged()
{
    const bool changed = m_changed;
    m_changed = false;
    if (changed)
        update();
    return changed;
}

void CProgressbar::StartAnimation()
{
    // 0 stands for no timer. A second start would overwrite the id of the running timer, which
    // could then no longer be stopped.
    if (m_busy && m_timer == 0)
        m_timer = startTimer(kFramePeriod);
}

void CProgressbar::StopAnimation()
{
    if (m_busy && m_timer != 0) {
        killTimer(m_timer);
        m_timer = 0;
    }
}

void CProgressbar::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer)
        return;
    m_frame = m_frame % 4 + 1;
    update();
}

void CProgressbar::PaintBuiltIn(QPainter& painter, const QRect& area) const
{
    QStyleOptionProgressBar option;
    option.initFrom(this);
    option.rect = area;
    option.minimum = 0;
    // A busy bar has no end; the style shows it as such.
    option.maximum = m_busy ? 0 : kBuiltInSteps;
    // Scaled to 1000 steps because the style takes int values, while position and total are
    // unsigned 32-bit: 2500 of 10000 becomes 250.
    option.progress =
        m_busy || m_total == 0 ? 0 : int(std::uint64_t(m_position) * kBuiltInSteps / m_total);
    style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, this);
}

void CProgressbar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect area = rect();
    // right() is the last pixel inside, hence the 1 less for a bar that ends at 400.
    if (progressListExists && !webDownloadActive)
        area.setRight(std::min(area.right(), kListBarRight - 1));
    if (m_busy) {
        const QImage frame = SkinImage(kBusyFrames[m_frame - 1]);
        if (frame.isNull())
            PaintBuiltIn(painter, area);
        else
            DrawSkinStretched(painter, area, frame);
        return;
    }
    const QImage track = SkinImage(kTrack);
    const QImage fill = SkinImage(kFill);
    const QImage leftCap = SkinImage(kLeftCap);
    const QImage endPiece = SkinImage(kEndPiece);
    if (track.isNull() || fill.isNull() || leftCap.isNull()) {
        PaintBuiltIn(painter, area);
        return;
    }
    const int span = area.width();
    // The left cap takes its width from the bar first. With a bar of 400 and a cap of 10, half the
    // total fills 195.
    const int fillWidth =
        m_total == 0 ? 0 : int(std::int64_t(span - leftCap.width()) * m_position / m_total);
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    if (mirrored) {
        // The bar fills from the right, with its pictures unmirrored.
        painter.translate(area.right() + area.left() + 1, 0);
        painter.scale(-1, 1);
    }
    DrawSkinStretched(painter, QRect(area.left(), area.top(), span, area.height()), track);
    if (m_started)
        DrawSkinStretched(painter, QRect(area.left(), area.top(), leftCap.width(), area.height()),
                          leftCap);
    DrawSkinStretched(
        painter, QRect(area.left() + leftCap.width(), area.top(), fillWidth, area.height()), fill);
    // The end piece appears once cap and fill reach its area: in a bar of 400 with a piece of 8,
    // from 392 on.
    if (!endPiece.isNull() && leftCap.width() + fillWidth >= span - endPiece.width())
        DrawSkinStretched(painter,
                          QRect(area.left() + span - endPiece.width(), area.top(), endPiece.width(),
                                area.height()),
                          endPiece);
}

} // namespace installer
