#pragma once

#include "quenlolv/toolkit/pngimage.h"

#include <QTabBar>

#include <array>
#include <functional>

namespace quenlolv {

/// The tabs of a skinned sheet over the area of its pages, painted from pictures or plain
/// colours. A change of tab can be refused before it happens.
class CSkinTabCtrl : public QTabBar
{
public:
    enum Picture : int {
        kSelectedLeft,
        kSelectedMiddle,
        kSelectedRight,
        kOtherLeft,
        kOtherMiddle,
        kOtherRight,
        kPictures
    };
    /// The transparent colour of the caps.
    static constexpr ostrel::COLORREF kCapKey = 0xFF00FF;

    explicit CSkinTabCtrl(QWidget* parent = nullptr);

    /// Asked before the selection moves to another tab; false keeps it where it is.
    std::function<bool()> selectionChanging;

    /// Whether the system erases the control before it is painted: only in the classic look
    /// and without the selected tab's pictures.
    bool ErasesBackground() const;
    /// The height of a tab, measured on a blank one.
    int HeaderHeight();

    ostrel::COLORREF m_backgroundColour = 0xFEFCFC;
    ostrel::COLORREF m_selectedText = 0;
    ostrel::COLORREF m_otherText = 0;
    std::array<CPNGImage, kPictures> m_pictures;
    std::int32_t m_skinned = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool hasSelectedPictures() const;
    QRect itemRect(int index) const;
    void paintPageArea(QPainter& painter) const;
    void paintItem(QPainter& painter, int index) const;
    bool mayChange();
};

} // namespace quenlolv
