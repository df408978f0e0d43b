#pragma once

#include <QPicture>
#include <QWidget>

/// One sheet of paper with its shadow, at a chosen scale.
class CPreviewPage : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    void setScale(double scale);
    /// In screen pixels, at full scale.
    void setPaperSize(QSize size);
    QSize paperSize() const { return m_paperSize; }
    void setPicture(const QPicture& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_scale = 0.6;
    QSize m_paperSize;
    QPicture m_picture;
};
