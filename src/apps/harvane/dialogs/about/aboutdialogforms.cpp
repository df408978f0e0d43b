#include "harvane/dialogs/about/aboutdialogforms.h"

#include "harvane/dialogs/frame/rolebutton.h"
#include "styleapi/qell.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace harvane::Ui {

namespace {

QLabel* roleLabel(QWidget* parent, const QString& name, const QString& role)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setProperty(qell::kThemeRole, role);
    return label;
}

} // namespace

void QellAboutDialogClass::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(u"QellAboutDialogClass"_qs);
    form->resize(535, 297);
    form->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    form->setMinimumSize(535, 297);
    form->setMaximumSize(535, 297);

    auto* layout = new QVBoxLayout(form);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    splashImageBackground = new QFrame(form);
    splashImageBackground->setObjectName(u"splashImageBackground"_qs);
    splashImageBackground->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    splashImageBackground->setFrameShape(QFrame::StyledPanel);
    splashImageBackground->setFrameShadow(QFrame::Raised);
    splashImageBackground->setProperty(qell::kThemeRole, u"aboutDialog.splashBackground"_qs);
    auto* banner = new QVBoxLayout(splashImageBackground);
    banner->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    appIcon = roleLabel(splashImageBackground, u"appIcon"_qs, u"aboutDialog.appIcon"_qs);
    row->addWidget(appIcon);
    row->addItem(new QSpacerItem(26, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    names->addItem(new QSpacerItem(20, 7, QSizePolicy::Minimum, QSizePolicy::Fixed));
    appLabel = roleLabel(splashImageBackground, u"appLabel"_qs, u"aboutDialog.appLabel"_qs);
    versionLabel =
        roleLabel(splashImageBackground, u"versionLabel"_qs, u"aboutDialog.versionLabel"_qs);
    names->addWidget(appLabel);
    names->addWidget(versionLabel);
    row->addLayout(names);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    banner->addLayout(row);
    layout->addWidget(splashImageBackground);

    copyrightLabel = roleLabel(form, u"copyrightLabel"_qs, u"aboutDialog.copyrightLabel"_qs);
    copyrightLabel->setFocusPolicy(Qt::StrongFocus);
    copyrightLabel->setTextFormat(Qt::RichText);
    copyrightLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    copyrightLabel->setWordWrap(true);
    layout->addWidget(copyrightLabel);

    retranslateUi(form);
}

void QellAboutDialogClass::retranslateUi(QWidget* form)
{
    form->setWindowTitle(
        QCoreApplication::translate("QellAboutDialogClass", "QellAboutDialog", "Do not translate"));
    appIcon->setText(
        QCoreApplication::translate("QellAboutDialogClass", "Icon", "Do not translate"));
    appLabel->setText(QCoreApplication::translate("QellAboutDialogClass", "[%1 Harvane]"));
    versionLabel->setText(QCoreApplication::translate("QellAboutDialogClass", "[version %1]"));
    copyrightLabel->setText(QCoreApplication::translate(
        "QellAboutDialogClass",
        "[Warning: this computer program is protected by copyright law and international "
        "treaties. Unauthorised reproduction or distribution of this program, or any portion of "
        "it, may result in severe civil and criminal penalties, and will be prosecuted to the "
        "maximum extent possible under the law.]"));
}

void QellAboutDialogButtonClass::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(u"QellAboutDialogButtonClass"_qs);
    form->resize(356, 58);

    auto* layout = new QHBoxLayout(form);
    layout->setSpacing(4);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addItem(new QSpacerItem(22, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    auto* notices = new QVBoxLayout;
    notices->setSpacing(0);
    const QMargins defaults = notices->contentsMargins();
    notices->setContentsMargins(defaults.left(), 10, defaults.right(), 12);
    smallCopyrightLabel =
        roleLabel(form, u"smallCopyrightLabel"_qs, u"aboutDialog.smallCopyrightLabel"_qs);
    smallCopyrightLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    companyLabel = roleLabel(form, u"companyLabel"_qs, u"aboutDialog.companyLabel"_qs);
    companyLabel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    notices->addWidget(smallCopyrightLabel);
    notices->addWidget(companyLabel);
    layout->addLayout(notices);
    // The notices stand at the row's left, in place of buttons.
    addButtonRow(layout, form,
                 {.stretch = {16, 20},
                  .right = {{&buttonSystemInfo, u"buttonSystemInfo"_qs, u"systemInfo"_qs},
                            {&buttonAccept, u"buttonAccept"_qs, u"ok"_qs}},
                  .rightGap = {16, 58}});

    retranslateUi(form);
}

void QellAboutDialogButtonClass::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate(
        "QellAboutDialogButtonClass", "QellAboutDialogButtonClass", "Do not translate"));
    smallCopyrightLabel->setText(QCoreApplication::translate(
        "QellAboutDialogButtonClass", "[Copyright 2008-2010 %1.] [All rights reserved.]"));
    companyLabel->setText(QCoreApplication::translate("QellAboutDialogButtonClass", "KavrelLogo",
                                                      "Do not translate"));
}

} // namespace harvane::Ui
