/*
 * Declares a label that reports left clicks through clicked() and takes its look from the style
 * given at construction.
 */
#pragma once

#include <QLabel>

namespace flickwell {

class CClickableLabel : public QLabel
{
    Q_OBJECT

public:
    enum Style { PlainText, WhiteLink };

    CClickableLabel(QWidget* parent, Style style);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace flickwell
