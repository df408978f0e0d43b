#pragma once

#include "installer/controls/windowbase.h"

#include <cstdint>

class QPainter;
class QRect;

namespace installer {

/// The skinned progress bar: a track with a fill that grows from a left cap to an end piece, or
/// a busy look of four frames. In normal mode it never moves back and moves only in steps of
/// more than about 5 %, so that it moves visibly; in reverse mode it may go down.
class CProgressbar : public CWindowBase
{
    Q_OBJECT

public:
    static constexpr int kReverseMode = 2;

    CProgressbar(QWidget* parent, int controlId, bool busy);
    ~CProgressbar() override;

    void Move(int x, int y) { SetPosition(x, y); }
    void SetRange(std::uint32_t total, bool keepFraction);
    void SetPosition(std::uint32_t value);
    using CWindowBase::SetPosition;
    void SetMode(int mode) { m_mode = mode; }
    bool TakeChanged();
    void SetStarted() { m_started = true; }
    void StartAnimation();
    void StopAnimation();
    std::uint32_t GetTotal() const { return m_total; }
    std::uint32_t GetPos() const { return m_position; }

    /// Set while the web-update panel downloads, and once a progress list exists.
    static void SetWebDownloadActive(bool active);
    static void SetProgressListExists(bool exists);

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void Rescale(std::uint32_t newTotal);
    /// The style's progress bar where the skin cannot give the pictures.
    void PaintBuiltIn(QPainter& painter, const QRect& area) const;

    bool m_busy;
    bool m_started = false;
    bool m_changed = false;
    int m_frame = 1;
    std::uint32_t m_total = 10000;
    std::uint32_t m_position = 0;
    int m_mode = 0;
    int m_timer = 0;
};

} // namespace installer
