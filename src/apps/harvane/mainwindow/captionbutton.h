#pragma once

#include <QPushButton>

namespace harvane {

/// A button of a caption bar. While it is pressed and the pointer is off it, its property
/// `mouseLeft` is "1", so that the style sheet draws it in its normal look.
class CaptionButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CaptionButton(QWidget* parent = nullptr);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void setMouseLeft(bool left);
};

} // namespace harvane
