#pragma once

#include <QWidget>

/// The picture of a size grip. The resize band above it does the resizing.
class CSizeGrip : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};
