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

    /// Runs the bar on to its end in ten steps, drawn one by one with a rest of `milliseconds`
    /// between them, or a tenth of that with `divide`. A full bar or an empty range stays as is.
    void AnimateToEnd(int milliseconds, bool divide);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace glimmet
