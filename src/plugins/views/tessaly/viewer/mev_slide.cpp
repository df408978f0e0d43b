#include "tessaly/viewer/mev_slide.h"

#include "tessaly/model/mms/messageslide.h"
#include "tessaly/slides/slidetextitem.h"

#include <QScrollBar>
#include <QTextDocument>

namespace {

constexpr float kScrollStart = 0.02F;
constexpr float kScrollEnd = 0.8F;

} // namespace

CMEV_Slide::CMEV_Slide(QWidget* parent)
    : ASlide(parent, false)
{
    // The text has all of its region, as on the phone, so that the lines that fit there show;
    // the style leaves out the padding of a read-only slide text.
    GetTextItem()->setReadOnly(true);
    GetTextItem()->document()->setDocumentMargin(0);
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
