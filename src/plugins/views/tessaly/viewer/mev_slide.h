#pragma once

#include "tessaly/slides/slide.h"

/// A slide in the viewer: its text is read-only and shown only when the slide has one.
class CMEV_Slide : public ASlide
{
    Q_OBJECT

public:
    explicit CMEV_Slide(QWidget* parent);

    /// Scrolls the text with the slide's time: at the top for the first 2 %, at the bottom from 80
    /// %.
    void AutoScrollText(int elapsedMs);

    /// The share of the text's scrolling range reached after `elapsed` of `duration`.
    static float ScrollShare(int elapsedMs, int durationMs);
};
