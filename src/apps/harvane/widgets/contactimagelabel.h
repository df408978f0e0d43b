#pragma once

#include "harvane/widgets/contactimagelabelui.h"

#include <QWidget>

class QPixmap;

namespace harvane {

/// The caller's picture in the call balloon, with a handset icon that blinks by swapping its
/// theme role between "handsetLabel" and "handsetLabel.off".
class ContactImageLabel : public QWidget, public Ui::ContactImageLabelUI
{
public:
    explicit ContactImageLabel(QWidget* parent = nullptr);

    /// Shows the picture scaled to fit 80 x 60, keeping its aspect.
    void setImage(const QPixmap& picture);
    void toggleHandset();
    bool isHandsetOn() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace harvane
