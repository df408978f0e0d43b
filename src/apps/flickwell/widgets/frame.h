#pragma once

#include "flickwell/theme/threepieces.h"

#include <QFrame>

namespace flickwell {

/// A panel whose ground is one stretched picture or a strip of three.
class CFrame : public QFrame
{
public:
    enum PanelMode { NoPanel, Stretched, ThreeVertical, ThreeHorizontal };

    explicit CFrame(QWidget* parent = nullptr);

    void setPanelMode(PanelMode mode) { m_mode = mode; }
    PanelMode panelMode() const { return m_mode; }
    void setPanelPixmaps(const QPixmap& first, const QPixmap& middle, const QPixmap& last);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PanelMode m_mode = NoPanel;
    ThreePieces m_pieces;
};

} // namespace flickwell
