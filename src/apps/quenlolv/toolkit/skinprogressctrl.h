#pragma once

#include "quenlolv/toolkit/skindata.h"

#include <QWidget>

namespace quenlolv {

/// A percentage bar painted from a background and a bar picture, or from colours. The bar
/// picture covers the whole control and is revealed as far as the percentage goes.
class CSkinProgressCtrl : public QWidget, public CSkinData
{
public:
    explicit CSkinProgressCtrl(QWidget* parent = nullptr);

    /// The share of the range that the position stands for; 0 for an empty range.
    int Percentage() const;
    /// The part of the control that the bar covers.
    QRect BarRect() const;

    std::int32_t m_position = 0;
    std::int32_t m_range = 100;
    std::int32_t m_lowerBound = 0;
    std::int32_t m_showPercentage = 0;
    ostrel::COLORREF m_backgroundColour = 0xFFFFFF;
    ostrel::COLORREF m_barColour = 0x800000;
    ostrel::COLORREF m_percentageColour = 0;
    ostrel::COLORREF m_frameTopLeft = 0x808080;
    ostrel::COLORREF m_frameBottomRight = 0xFFFFFF;
    std::int32_t m_vertical = 0;
    /// 1: painted from the two pictures.
    std::int32_t m_pictures = 0;
    CPNGImage m_backgroundPicture;
    CPNGImage m_barPicture;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintBar(QPainter& painter, const QRect& bar) const;
    void drawPercentage(QPainter& painter, int percentage);
};

} // namespace quenlolv
