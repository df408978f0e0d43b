#pragma once

#include <QWidget>

/// The themed placeholder that stands in for the views while no phone is selected. It paints only
/// the background that the style sheet gives it.
class CBlankWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CBlankWidget(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
