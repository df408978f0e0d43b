#pragma once

#include <QScrollArea>

class CMEE_Slide;
class CMEE_SlidesPanel;

/// The scrolling strip that holds the slides panel. It keeps the current slide in sight and
/// scrolls by itself while something is dragged near its top or bottom edge.
class CMEE_SlidesArea : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int kScrollIntervalMs = 100;
    static constexpr int kVisibleMargin = 3;
    /// The window's layout shares each growth with the rows above the area, so it may take more
    /// than one.
    static constexpr int kGrowthSteps = 4;

    CMEE_SlidesArea(QWidget* parent, CMEE_SlidesPanel* panel);

    QSize minimumSizeHint() const override;

public slots:
    void Refresh_Layout(bool a_bForce);
    void Refresh_Layout();
    void CurrentSlideChanged(CMEE_Slide* ap_slide);
    /// -1 up, 1 down, 0 stops.
    void SetScroll(int a_iScroll);

protected:
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void keepInView(CMEE_Slide* slide);
    void reportVisibleRectangle();
    void growWindowToShowARow();
    bool growWindowOnce();

    CMEE_SlidesPanel* mp_panel;
    int m_scrollTimer = 0;
    int m_scrollDirection = 0;
    bool m_grewWindow = false;
};
