#include "installer/controls/stepindicator.h"

#include "installer/controls/look.h"
#include "installer/controls/skinimage.h"
#include "installer/controls/windowbase.h"
#include "installer/main/installerwnd.h"
#include "installer/resources/installerresources.h"

#include <QFontMetrics>

namespace installer {
namespace {

enum StepImage : int { kTrack = 737, kStartCap = 794, kEndCap = 795, kFill = 744, kTick = 742 };

} // namespace

CStepIndicator::CStepIndicator(CInstallerResources* resources)
    : m_resources(resources)
{}

int CStepIndicator::GetWidth() const
{
    if (!m_resources)
        return 0;
    // Without the skin's track the indicator is its label alone.
    const int track = SkinImage(kTrack).width();
    return track > 0 ? track : QFontMetrics(GetTextFont()).horizontalAdvance(GetLabel());
}

QString CStepIndicator::GetText() const
{
    return QStringLiteral("Step %1 of %2").arg(m_current).arg(m_count);
}

QString CStepIndicator::GetLabel() const
{
    if (!m_resources)
        return QStringLiteral("%1/%2").arg(m_current).arg(m_count);
    return LanguageText(20241, QString::number(m_current), QString::number(m_count));
}

void CStepIndicator::Draw(QPainter& painter, int x, int y) const
{
    const int width = GetWidth();
    const int segment = m_count > 0 ? width / m_count : 0;
    const QString label = GetLabel();
    const QFontMetrics metrics(painter.font());
    const int labelWidth = metrics.horizontalAdvance(label);
    painter.drawText(QRect(x + (width - labelWidth) / 2, y, labelWidth, metrics.height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, label);

    const QImage track = SkinImage(kTrack);
    const QImage startCap = SkinImage(kStartCap);
    const QImage endCap = SkinImage(kEndCap);
    const QImage fill = SkinImage(kFill);
    const QImage tick = SkinImage(kTick);
    int trackTop = y + metrics.height() + 2;
    if (trackTop + track.height() >= 60)
        trackTop = 59 - track.height();
    DrawSkinStretched(painter, QRect(x, trackTop, width, track.height()), track);
    DrawSkin(painter, x, trackTop, startCap);

    const int fillLeft = x + startCap.width();
    int fillRight = fillLeft;
    if (m_current >= m_count && m_count > 0)
        fillRight = x + m_count * segment - endCap.width();
    else if (m_current > 0)
        fillRight = x + m_current * segment;
    DrawSkinStretched(painter, QRect(fillLeft, trackTop, fillRight - fillLeft, fill.height()),
                      fill);
    if (m_current >= m_count && m_count > 0)
        DrawSkin(painter, fillRight, trackTop, endCap);
    if (!tick.isNull() && tick.height() > 6) {
        const QImage inner = tick.copy(0, 3, tick.width(), tick.height() - 6);
        for (int step = 1; step < m_count; ++step)
            DrawSkin(painter, x + step * segment, trackTop + 3, inner);
    }
}

CStepIndicator* GetStepIndicator()
{
    const CInstallerWnd* window = GetInstallerWnd();
    return window ? window->GetStepIndicator() : nullptr;
}

} // namespace installer
