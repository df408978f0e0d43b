#pragma once

#include "platform/export.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QPointer>
#include <QQueue>
#include <QTimer>

class QLabel;

/// Shows one page at a time and replaces it with a horizontal slide.
///
/// Pages are only borrowed: each goes back to its previous parent when another has slid in, on
/// `resetCurrent`, and when the slider is destroyed.
class KAVREL_EXPORT CSliderWidget : public QFrame
{
    Q_OBJECT

public:
    enum SlidingMode : int {
        SlideSnapshots = 0, ///< Pictures of the pages move, which is cheap.
        SlideLivePages = 1,
    };

    explicit CSliderWidget(QWidget* parent = nullptr);
    ~CSliderWidget() override;

    /// Shows the page at once.
    void setWidget(QWidget* page);
    /// True when the slide starts now. One that is asked for during another is queued.
    bool slideTo(QWidget* page, bool forward);
    void resetCurrent();

    bool slidingNow() const { return m_timer.isActive(); }
    void setSlidingMode(SlidingMode mode) { m_mode = mode; }
    void setSlidingTime(int milliseconds) { m_slidingTime = milliseconds; }

signals:
    void slideBegin();
    /// Emitted once, after the last of the queued slides.
    void slideComplete();

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void scrollNow();

private:
    struct Page
    {
        QPointer<QWidget> widget;
        QPointer<QWidget> previousParent;

        void giveBack();
    };

    struct Slide
    {
        QPointer<QWidget> page;
        bool forward;
    };

    void putOnCanvas(QWidget* widget, int x);
    void putSnapshotOnCanvas(QWidget* page, QLabel* label, int x);
    void scrollTo(int distance);
    void finishSlide();
    void startNextSlide();

    QQueue<Slide> m_pendingSlides;
    QWidget* m_canvas;
    QLabel* m_currentSnapshot;
    QLabel* m_nextSnapshot;
    Page m_current;
    Page m_next;
    QTimer m_timer;
    QElapsedTimer m_clock;
    SlidingMode m_mode = SlideSnapshots;
    int m_slidingTime = 500;
    int m_scrolled = 0;
    bool m_forward = true;
};
