#pragma once

#include <QProgressBar>

namespace glimmet {

/// The flat grey bar of a transfer, with a soft edge to the right of what is done.
class CKavrelProgressCtrl : public QProgressBar
{
public:
    using QProgressBar::QProgressBar;

    /// The bar's right edge for that position in a client area of that width.
    static int barRight(int position, int lower, int upper, int width);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace glimmet
