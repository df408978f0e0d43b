// What the progress sink shows in the main window: the bar, the stage's count and the three lines.

#include "quenlo2/main/quenlo2dlg.h"

#include "platform/resources/formatmessage.h"

#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <chrono>

namespace quenlo2 {

namespace {

/// The high end of an item range that has none.
constexpr int kOpenEnded = -1;
/// A stage this short, and this quick, shows no count.
constexpr int kShortStage = 5;
constexpr float kQuickStageSeconds = 1.0F;

/// The lines of `text` as `font` wraps it at words to `width`.
QStringList wrappedLines(const QString& text, const QFont& font, int width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

/// `text` in at most `count` lines of `width`, the last ending in an ellipsis when it goes on.
QString cutToLines(const QString& text, const QFont& font, int width, int count)
{
    const QStringList lines = wrappedLines(text, font, width);
    if (lines.size() <= count)
        return text;
    QStringList kept = lines.first(count - 1);
    const QString rest = lines.sliced(count - 1).join(u' ') + QChar(0x2026);
    kept.append(QFontMetrics(font).elidedText(rest, Qt::ElideRight, width));
    return kept.join(u'\n');
}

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
    // command buttons after it, and Stop in their place as a run ends.
    int bottom = detail->parentWidget() ? detail->parentWidget()->height() : place.bottom();
    for (const std::uint32_t id : {std::uint32_t(kProgressBar), std::uint32_t(kSynchroniseButton),
                                   std::uint32_t(kStopButton)}) {
        const QWidget* below = GetDlgItem(id);
        if (below && below->isVisible() && below->y() > place.bottom())
            bottom = std::min(bottom, below->y() - 1);
    }
    const int room = std::max(place.height(), bottom - place.y());
    detail->setWordWrap(true);
    SetControlText(kDetailText, fittedDetailText(*detail, place.width(), room));
    // The tip holds a cut text whole, as the words of a paragraph: a plain tip stays on one line
    // as wide as the screen, and one that looks like markup would be shown as markup.
    detail->setToolTip(detail->text() == m_detailText
                           ? QString()
                           : Qt::convertFromPlainText(m_detailText, Qt::WhiteSpaceNormal));
    const int height = std::clamp(detail->heightForWidth(place.width()), place.height(), room);
    detail->setGeometry(place.x(), place.y(), place.width(), height);
}

QString CQuenlo2Dlg::fittedDetailText(const QLabel& detail, int width, int room) const
{
    // What the label's margins take from its width.
    const int textWidth = width - (detail.width() - detail.contentsRect().width());
    const int lineHeight = std::max(1, detail.fontMetrics().lineSpacing());
    QLabel measure;
    measure.setFont(detail.font());
    measure.setWordWrap(true);
    measure.setContentsMargins(detail.contentsMargins());
    for (int count = std::max(1, room / lineHeight); count > 1; --count) {
        measure.setText(cutToLines(m_detailText, detail.font(), textWidth, count));
        if (measure.heightForWidth(width) <= room)
            return measure.text();
    }
    return cutToLines(m_detailText, detail.font(), textWidth, 1);
}

void CQuenlo2Dlg::WriteDetailText(const QString& text)
{
    m_detailText = text;
    fitDetailText();
}

void CQuenlo2Dlg::SetDetailText(const QString& text)
{
    if (m_nDisplayMode == kModeSimple)
        return;
    WriteDetailText(text);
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
    if (QProgressBar* bar = progressBar())
        bar->show();
    WriteDetailText({});
}

} // namespace quenlo2
