#pragma once

#include "harvane/phonepane/observer.h"

#include <QSize>
#include <QWidget>

#include <memory>

class QTimer;

namespace harvane {

class QellMessagePane;

/// The 15-pixel bar on top of the message pane: a click minimises or maximises the pane, and every
/// change of the pane's height is animated in steps of 15 pixels. It observes the phone tool bar.
class QellMessagePaneSizeGrip : public QWidget, public QellObserver
{
    Q_OBJECT

public:
    explicit QellMessagePaneSizeGrip(QWidget* parent);
    ~QellMessagePaneSizeGrip() override;

    void minimisePane();
    void maximisePane();
    void update(int action, QWidget* source) override;

    QellMessagePane* pane() const { return m_pPane; }
    QSize targetSize() const { return m_targetSize; }

signals:
    void changeUSBMode();

public slots:
    /// One step of the animation.
    void updateSize();
    void setupdatingMessageTemp();
    void setupdatingMessagePerm();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void animateTo(const QSize& target);
    QString hint() const;
    void showMessagePane();

    QellMessagePane* m_pPane = nullptr;
    QSize m_targetSize{-1, -1};
    std::unique_ptr<QTimer> m_pTimer;
};

} // namespace harvane
