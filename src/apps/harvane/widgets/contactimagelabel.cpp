#include "harvane/widgets/contactimagelabel.h"

#include "harvane/widgets/monthgrid.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>

namespace harvane {
namespace {

const QString kHandsetOn = QStringLiteral("handsetLabel");
const QString kHandsetOff = QStringLiteral("handsetLabel.off");
constexpr QSize kPictureBounds(80, 60);

} // namespace

ContactImageLabel::ContactImageLabel(QWidget* parent)
    : QWidget(parent)
{
    setupUi(this);
    handsetLabel->raise();
}

void ContactImageLabel::setImage(const QPixmap& picture)
{
    // The style sheet gives the label the common contact picture as it polishes it; polished
    // first, the label keeps the caller's own.
    image_label->ensurePolished();
    image_label->setPixmap(
        picture.scaled(kPictureBounds, Qt::KeepAspectRatio, Qt::FastTransformation));
    handsetLabel->raise();
    repaint();
}

bool ContactImageLabel::isHandsetOn() const
{
    return handsetLabel->property("themeRole").toString() == kHandsetOn;
}

void ContactImageLabel::toggleHandset()
{
    setStyleState(handsetLabel, "themeRole", isHandsetOn() ? kHandsetOff : kHandsetOn);
}

void ContactImageLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

} // namespace harvane
