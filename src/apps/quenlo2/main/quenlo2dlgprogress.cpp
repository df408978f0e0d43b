// What the progress sink shows in the main window: the bar, the stage's count and the three lines.

#include "quenlo2/main/quenlo2dlg.h"

#include "platform/resources/formatmessage.h"

#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>

#include <algorithm>
#include <chrono>

namespace quenlo2 {

namespace {

/// The high end of an item range that has none.
constexpr int kOpenEnded = -1;
/// A stage this short, and this quick, shows no count.
constexpr int kShortStage = 5;
constexpr float kQuickStageSeconds = 1.0F;

std::int64_t tickCount()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

QProgressBar* CQuenlo2Dlg::progressBar() const
{
    return qobject_cast<QProgressBar*>(GetDlgItem(kProgressBar));
}

void CQuenlo2Dlg::SetOverallRange(int low, int high)
{
    QProgressBar* bar = progressBar();
    if (!bar)
        return;
    // An empty range shows an empty bar, not the busy indicator that Qt draws for it.
    bar->setRange(low, high > low ? high : low + 1);
    bar->setValue(low);
    m_nBarPosition = low;
}

void CQuenlo2Dlg::SetProgressPosition(int position)
{
    QProgressBar* bar = progressBar();
    if (!bar || (position <= m_nBarPosition && position != 0))
        return;
    m_nBarPosition = position;
    // Queued, so that the caller never waits for the bar.
    QMetaObject::invokeMethod(
        bar, [bar, position] { bar->setValue(position); }, Qt::QueuedConnection);
}

void CQuenlo2Dlg::HideOverallBar()
{
    if (QProgressBar* bar = progressBar())
        bar->hide();
}

std::pair<int, int> CQuenlo2Dlg::ProgressRange() const
{
    return {m_nRangeLow, m_nRangeHigh};
}

void CQuenlo2Dlg::SetProgressRange(int low, int high)
{
    if (m_nDisplayMode == kModeSimple || (high < low && high != kOpenEnded))
        return;
    m_nRangeLow = low;
    m_nRangeHigh = high;
}

void CQuenlo2Dlg::SetProgressValue(int position)
{
    if (m_nDisplayMode == kModeSimple || position == m_nPosition)
        return;
    const bool openEnded = m_nRangeHigh == kOpenEnded;
    if (!openEnded && (position < m_nRangeLow || position > m_nRangeHigh))
        return;
    m_nPosition = position;
    if (position == m_nRangeLow || position == m_nRangeHigh) {
        m_dwStartTick = tickCount();
        m_fSecondsPerItem = 0;
        SetCountText({});
        return;
    }
    const auto elapsed = float(tickCount() - m_dwStartTick);
    m_fSecondsPerItem = elapsed / float(position - m_nRangeLow) / 1000.0F;
    if (!openEnded && m_fSecondsPerItem * float(m_nRangeHigh) <= kQuickStageSeconds
        && m_nRangeHigh < kShortStage)
        return;
    SetCountText(openEnded ? QString::number(std::uint16_t(position))
                           : platform::formatMessage(m_strCountFormat, position, m_nRangeHigh));
}

QString CQuenlo2Dlg::StatusText() const
{
    const auto* status = qobject_cast<QLabel*>(GetDlgItem(kStatusText));
    return status ? status->text() : QString();
}

void CQuenlo2Dlg::SetStatusText(const QString& text)
{
    if (m_nDisplayMode != kModeSimple)
        SetControlText(kStatusText, text);
}

QRect CQuenlo2Dlg::detailPlace()
{
    if (!m_detailPlace) {
        if (const QWidget* detail = GetDlgItem(kDetailText))
            m_detailPlace = detail->geometry();
    }
    return m_detailPlace.value_or(QRect());
}

void CQuenlo2Dlg::fitDetailText()
{
    auto* detail = qobject_cast<QLabel*>(GetDlgItem(kDetailText));
    if (!detail)
        return;
    const QRect place = detailPlace();
    // Down to the first control below the line that is shown: the bar while a run goes on, the
    // command buttons after it.
    int bottom = detail->parentWidget() ? detail->parentWidget()->height() : place.bottom();
    for (const std::uint32_t id :
         {std::uint32_t(kProgressBar), std::uint32_t(kSynchroniseButton)}) {
        const QWidget* below = GetDlgItem(id);
        if (below && below->isVisible() && below->y() > place.bottom())
            bottom = std::min(bottom, below->y() - 1);
    }
    detail->setWordWrap(true);
    const int needed = detail->heightForWidth(place.width());
    const int height =
        std::clamp(needed, place.height(), std::max(place.height(), bottom - place.y()));
    detail->setGeometry(place.x(), place.y(), place.width(), height);
}

void CQuenlo2Dlg::SetDetailText(const QString& text)
{
    if (m_nDisplayMode == kModeSimple)
        return;
    SetControlText(kDetailText, text);
    fitDetailText();
    if (m_nDisplayMode == kMode4 && !text.isEmpty()) {
        ShowDlgItem(kDetailText, true);
        ShowDlgItem(kCountText, false);
    }
}

void CQuenlo2Dlg::SetCountText(const QString& text)
{
    if (m_nDisplayMode == kModeSimple)
        return;
    QWidget* count = GetDlgItem(kCountText);
    QWidget* detail = GetDlgItem(kDetailText);
    if (count && detail) {
        // Mode 4 shows the count where the detail line is.
        if (!m_countPlace)
            m_countPlace = count->geometry();
        count->setGeometry(m_nDisplayMode == kMode4 ? detailPlace() : *m_countPlace);
    }
    SetControlText(kCountText, text);
    if (m_nDisplayMode == kMode4 && !text.isEmpty()) {
        ShowDlgItem(kCountText, true);
        ShowDlgItem(kDetailText, false);
    }
}

void CQuenlo2Dlg::ResetProgress()
{
    m_nRangeLow = m_nRangeHigh = m_nPosition = 0;
    SetControlText(kStatusText, {});
    SetControlText(kDetailText, {});
    if (QProgressBar* bar = progressBar())
        bar->show();
    fitDetailText();
}

} // namespace quenlo2
