#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

namespace ostrel {

/// What the image utility has drawn into a widget: a transparent layer over the widget, as large
/// as it, that keeps each picture drawn into it and paints them in its own paint event, over
/// whatever the widget paints itself.
class StaticCanvas : public QWidget
{
public:
    /// The widget's layer, made on first use.
    static StaticCanvas* of(QWidget* window);

    /// Copies the picture to `at`, or blends it there with a constant alpha of 0 to 255.
    void draw(const QImage& picture, QPoint at, std::optional<int> alpha);
    const QImage& content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit StaticCanvas(QWidget* window);
    void fit();

    QImage m_content;
};

} // namespace ostrel
