#include "harvane/widgets/customballoonui.h"

#include "harvane/widgets/contactimagelabel.h"
#include "harvane/widgets/formhelpers.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace harvane {
namespace {

template<typename Box>
Box* tightBox(QWidget* owner = nullptr)
{
    auto* box = owner ? new Box(owner) : new Box();
    box->setSpacing(0);
    return box;
}

QLabel* spacerLabel(QWidget* form, const char* name)
{
    auto* label = new QLabel(form);
    label->setObjectName(QString::fromLatin1(name));
    label->setMinimumSize(20, 4);
    return label;
}

QPushButton* callButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    setFixedBounds(button, QSize(40, 40));
    return button;
}

QSpacerItem* gap(int width, int height, QSizePolicy::Policy horizontal,
                 QSizePolicy::Policy vertical)
{
    return new QSpacerItem(width, height, horizontal, vertical);
}

} // namespace

void Ui_CustomBalloonUI::setupUi(QWidget* form)
{
    nameForm(form, "CustomBalloonUI");
    form->resize(255, 160);
    setPolicy(form, QSizePolicy::Minimum, QSizePolicy::Minimum);

    vboxLayout = tightBox<QVBoxLayout>(form);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    vboxLayout->setContentsMargins(0, 0, 0, 0);
    hdrspacer = spacerLabel(form, "hdrspacer");
    vboxLayout->addWidget(hdrspacer);

    hboxLayout = tightBox<QHBoxLayout>();
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    hboxLayout->addItem(gap(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    contentFrame = new QFrame(form);
    contentFrame->setObjectName(QStringLiteral("contentFrame"));
    setFixedBounds(contentFrame, QSize(253, 150));
    contentFrame->setFrameShape(QFrame::NoFrame);
    contentFrame->setFrameShadow(QFrame::Raised);
    gridLayout = new QGridLayout(contentFrame);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setHorizontalSpacing(0);
    gridLayout->setVerticalSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    vboxLayout1 = tightBox<QVBoxLayout>();
    vboxLayout1->setObjectName(QStringLiteral("vboxLayout1"));
    vboxLayout1->addItem(gap(249, 16, QSizePolicy::Minimum, QSizePolicy::Expanding));

    hboxLayout1 = tightBox<QHBoxLayout>();
    hboxLayout1->setObjectName(QStringLiteral("hboxLayout1"));
    hboxLayout1->addItem(gap(10, 16, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
    closeButton = new QPushButton(contentFrame);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    setFixedBounds(closeButton, QSize(16, 16));
    hboxLayout1->addWidget(closeButton);
    vboxLayout1->addLayout(hboxLayout1);

    hboxLayout2 = tightBox<QHBoxLayout>();
    hboxLayout2->setObjectName(QStringLiteral("hboxLayout2"));
    contact_image = new ContactImageLabel(contentFrame);
    contact_image->setObjectName(QStringLiteral("contact_image"));
    setFixedBounds(contact_image, QSize(100, 80));
    setPolicy(contact_image, QSizePolicy::Fixed, QSizePolicy::Fixed);
    hboxLayout2->addWidget(contact_image);
    vboxLayout2 = tightBox<QVBoxLayout>();
    vboxLayout2->setObjectName(QStringLiteral("vboxLayout2"));
    contact_name = new QLabel(contentFrame);
    contact_name->setObjectName(QStringLiteral("contact_name"));
    contact_name->setWordWrap(true);
    vboxLayout2->addWidget(contact_name);
    vboxLayout2->addItem(gap(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    hboxLayout2->addLayout(vboxLayout2);
    vboxLayout1->addLayout(hboxLayout2);
    vboxLayout1->addItem(gap(245, 5, QSizePolicy::Minimum, QSizePolicy::Fixed));

    hboxLayout3 = tightBox<QHBoxLayout>();
    hboxLayout3->setObjectName(QStringLiteral("hboxLayout3"));
    hboxLayout3->addItem(gap(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    smsBurtton = callButton(contentFrame, "smsBurtton");
    hboxLayout3->addWidget(smsBurtton);
    hboxLayout3->addItem(gap(4, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    receiveCall = callButton(contentFrame, "receiveCall");
    hboxLayout3->addWidget(receiveCall);
    hboxLayout3->addItem(gap(4, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    endCall = callButton(contentFrame, "endCall");
    hboxLayout3->addWidget(endCall);
    hboxLayout3->addItem(gap(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    vboxLayout1->addLayout(hboxLayout3);
    vboxLayout1->addItem(gap(20, 30, QSizePolicy::Minimum, QSizePolicy::Expanding));
    gridLayout->addLayout(vboxLayout1, 0, 0, 1, 1);

    hboxLayout->addWidget(contentFrame);
    hboxLayout->addItem(gap(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    vboxLayout->addLayout(hboxLayout);
    ftrspacer = spacerLabel(form, "ftrspacer");
    vboxLayout->addWidget(ftrspacer);

    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

void Ui_CustomBalloonUI::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate("CustomBalloonUI", "Form"));
    form->setProperty("themeRole", QStringLiteral("balloon"));
    hdrspacer->setProperty("themeRole", QStringLiteral("spacerLabel"));
    ftrspacer->setProperty("themeRole", QStringLiteral("spacerLabel"));
    contentFrame->setProperty("themeRole", QStringLiteral("baloon.contentFrame"));
    closeButton->setProperty("themeRole", QStringLiteral("balloon.close"));
    contact_image->setProperty("themeRole", QStringLiteral("balloon.contactImage"));
    contact_name->setProperty("themeRole", QStringLiteral("balloon.label"));
    for (QPushButton* button : {smsBurtton, receiveCall, endCall})
        button->setProperty("themeRole", QStringLiteral("genericControl"));
    smsBurtton->setProperty("buttonRole", QStringLiteral("balloon.sendSMS"));
    receiveCall->setProperty("buttonRole", QStringLiteral("balloon.answerCall"));
    endCall->setProperty("buttonRole", QStringLiteral("balloon.endCall"));
}

} // namespace harvane
