#pragma once

#include <QWidget>

namespace harvane {

/// A horizontal shadow line, which the launcher style paints.
class QellSeparator : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace harvane
