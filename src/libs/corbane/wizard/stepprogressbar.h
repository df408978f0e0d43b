#pragma once

#include "platform/export.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <QTimer>

/// A progress bar that counts whole steps and glides between them.
class KAVREL_EXPORT CStepProgressBar : public QProgressBar
{
    Q_OBJECT

public:
    explicit CStepProgressBar(QWidget* parent = nullptr);

    /// A count below the step last glided to keeps the bar's filled proportion.
    virtual void setStepCount(int count);
    /// Ignores a step below 1 or beyond the count.
    virtual void setStep(int step, bool animate);
    virtual void setStepRange(int minimum, int maximum);
    virtual int step() const;
    virtual int stepCount() const;
    virtual int minimumStep() const;

    void setAnimationTime(int milliseconds) { m_animationTime = milliseconds; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void animateStep();

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    int m_stepCount = 0;
    int m_targetStep = 0;
    /// Where the last glide ended, and so where the next one starts.
    int m_startStep = 0;
    int m_animationTime = 700;
    bool m_drawnByStyle = true;
};
