#pragma once

#include <QToolButton>

namespace flickwell {

/// A tool button on a face from the theme. Enter clicks it.
class CPanelButton : public QToolButton
{
public:
    enum Size { Small, Medium, Large };

    explicit CPanelButton(QWidget* parent = nullptr);

    /// Also makes the button at least as large as its face.
    void setButtonSize(Size size);
    Size buttonSize() const { return m_size; }
    void setHighlighted(bool highlighted);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int sizeState() const;
    int activityState() const;

    bool m_highlighted = false;
    Size m_size = Medium;
};

} // namespace flickwell
