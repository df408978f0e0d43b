#include "tessaly/viewer/mev_slide.h"

#include "tessaly/model/mms/messageslide.h"
#include "tessaly/slides/slidetextitem.h"

#include <QScrollBar>

namespace {

constexpr float kScrollStart = 0.02F;
constexpr float kScrollEnd = 0.8F;

} // namespace

CMEV_Slide::CMEV_Slide(QWidget* parent)
    : ASlide(parent, false)
{
    GetTextItem()->setReadOnly(true);
}

float CMEV_Slide::ScrollShare(int elapsedMs, int durationMs)
{
    const float ratio = durationMs > 0 ? float(elapsedMs) / float(durationMs) : 1.0F;
    if (ratio < kScrollStart)
        return 0;
    if (ratio >= kScrollEnd)
        return 1;
    return (ratio - kScrollStart) / (kScrollEnd - kScrollStart);
}

void CMEV_Slide::AutoScrollText(int elapsedMs)
{
    CMessageSlide* slide = GetSlide();
    QScrollBar* bar = GetTextItem()->verticalScrollBar();
    if (!slide || !slide->HasText() || !bar)
        return;
    const float share = ScrollShare(elapsedMs, slide->GetDuration());
    bar->setValue(bar->minimum() + int(float(bar->maximum() - bar->minimum()) * share));
}
