#pragma once

#include "installer/controls/windowbase.h"

#include <QImage>

#include <vector>

namespace installer {

/// The product's teasers on the progress page: a picture with a short text over it, the next one
/// every TEASERRECURRINGPERIOD seconds when the configuration asks for recurring teasers.
class CTeaserControl : public CWindowBase
{
    Q_OBJECT

public:
    enum ShowType : int { kShowOnce = 1, kRecurring = 2 };
    static constexpr int kTimerId = 240;

    explicit CTeaserControl(CWindowBase* owner);
    ~CTeaserControl() override;

    bool IsPresent() const { return m_present; }
    bool IsRotating() const { return m_rotating; }
    int GetShowType() const { return m_showType; }
    int GetPeriod() const { return m_period; }
    int GetCurrent() const { return int(m_current); }
    int GetCount() const { return int(m_entries.size()); }
    void SetTeaserRect(const QRect& rect) { m_teaserRect = rect; }
    QRect GetTeaserRect() const { return m_teaserRect; }
    void StartRotation(int seconds);
    /// Draws the current teaser into the owner's painting.
    void Paint(QPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    struct Entry
    {
        QImage picture;
        int text = 0;
        QColor colour;
        QString faceName;
        int textHeight = 0;
    };

    void LoadTeasers();

    CWindowBase* m_owner;
    std::vector<Entry> m_entries;
    QImage m_background;
    unsigned m_current = 0;
    int m_timer = 0;
    QRect m_teaserRect;
    bool m_present = false;
    bool m_rotating = false;
    int m_showType = 0;
    int m_period = 0;
};

} // namespace installer
