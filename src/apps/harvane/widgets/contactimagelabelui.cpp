/*
 * Places a picture and a handset icon at fixed positions, without a layout, and gives each its
 * theme role.
 */
#include "harvane/widgets/contactimagelabelui.h"

#include "harvane/widgets/formhelpers.h"

#include <QLabel>
#include <QMetaObject>

namespace harvane {
namespace {

constexpr char kContext[] = "ContactImageLabelUI";

} // namespace

void Ui_ContactImageLabelUI::setupUi(QWidget* form)
{
    nameForm(form, kContext);
    form->resize(100, 80);
    setFixedBounds(form, QSize(100, 80));

    // Created before the picture, the icon starts beneath it; `ContactImageLabel` has to raise it.
    handsetLabel = new QLabel(form);
    handsetLabel->setObjectName(QStringLiteral("handsetLabel"));
    handsetLabel->setGeometry(45, 45, 57, 35);
    setFixedBounds(handsetLabel, QSize(57, 35));

    image_label = new QLabel(form);
    image_label->setObjectName(QStringLiteral("image_label"));
    // Spans x 10 to 90 and y 10 to 70, so the icon at 45, 45 overlaps its lower right part.
    image_label->setGeometry(10, 10, 80, 60);
    setFixedBounds(image_label, QSize(80, 60));
    setPolicy(image_label, QSizePolicy::Fixed, QSizePolicy::Fixed);
    image_label->setScaledContents(false);
    image_label->setAlignment(Qt::AlignCenter);

    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

void Ui_ContactImageLabelUI::retranslateUi(QWidget*)
{
    // This role counts as on in `isHandsetOn`, so the first toggle switches to the off icon.
    handsetLabel->setProperty("themeRole", QStringLiteral("handsetLabel"));
    image_label->setProperty("themeRole", QStringLiteral("contactImage"));
}

} // namespace harvane
