#include "harvane/dialogs/webupdate/updateitemform.h"

#include "styleapi/qell.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace harvane::Ui {

namespace {

QLabel* namedLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

/// A row indented to where the radio button's text begins.
QHBoxLayout* indentedRow()
{
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addItem(new QSpacerItem(28, 2, QSizePolicy::Fixed, QSizePolicy::Minimum));
    return row;
}

} // namespace

void QellUpdateItemMainLabelUI::setupUi(QWidget* item)
{
    if (item->objectName().isEmpty())
        item->setObjectName(u"QellUpdateItemMainLabelUI"_qs);
    item->resize(381, 62);
    item->setProperty(qell::kThemeRole, u"webUpdateitem"_qs);

    auto* itemGrid = new QGridLayout(item);
    itemGrid->setSpacing(0);
    itemGrid->setContentsMargins(0, 0, 0, 0);
    itemFrame = new QFrame(item);
    itemFrame->setObjectName(u"itemFrame"_qs);
    itemFrame->setFrameShape(QFrame::NoFrame);
    itemFrame->setFrameShadow(QFrame::Raised);
    itemFrame->setProperty(qell::kThemeRole, u"webUpdateitemFrame"_qs);
    itemGrid->addWidget(itemFrame, 0, 0);

    auto* frameGrid = new QGridLayout(itemFrame);
    frameGrid->setSpacing(2);
    frameGrid->setContentsMargins(2, 2, 2, 2);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(0);
    labelRadio = new QRadioButton(itemFrame);
    labelRadio->setObjectName(u"labelRadio"_qs);
    labelRadio->setProperty(qell::kThemeRole, u"genericControl"_qs);
    titleRow->addWidget(labelRadio);
    titleRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    sizeLabel = namedLabel(itemFrame, u"sizeLabel"_qs);
    titleRow->addWidget(sizeLabel);
    column->addLayout(titleRow);

    QHBoxLayout* descriptionRow = indentedRow();
    descriptionLabel = namedLabel(itemFrame, u"descriptionLabel"_qs);
    descriptionLabel->setWordWrap(true);
    descriptionRow->addWidget(descriptionLabel);
    column->addLayout(descriptionRow);

    QHBoxLayout* linkRow = indentedRow();
    learnMoreLabel = namedLabel(itemFrame, u"learnMoreLabel"_qs);
    linkRow->addWidget(learnMoreLabel);
    linkRow->addItem(new QSpacerItem(208, 2, QSizePolicy::Expanding, QSizePolicy::Minimum));
    iconLabel = namedLabel(itemFrame, u"iconLabel"_qs);
    linkRow->addWidget(iconLabel);
    column->addLayout(linkRow);
    column->addItem(new QSpacerItem(20, 2, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding));
    frameGrid->addLayout(column, 0, 0);

    retranslateUi(item);
}

void QellUpdateItemMainLabelUI::retranslateUi(QWidget* item)
{
    item->setWindowTitle(QCoreApplication::translate("QellUpdateItemMainLabelUI", "Form"));
    labelRadio->setText(
        QCoreApplication::translate("QellUpdateItemMainLabelUI", "Item Radio", "Do not translate"));
    sizeLabel->setText(
        QCoreApplication::translate("QellUpdateItemMainLabelUI", "Size label", "Do not translate"));
    descriptionLabel->setText(QCoreApplication::translate("QellUpdateItemMainLabelUI",
                                                          "Description Label", "Do not translate"));
    learnMoreLabel->setText(QCoreApplication::translate("QellUpdateItemMainLabelUI",
                                                        "Learn More Label", "Do not translate"));
    iconLabel->setText(
        QCoreApplication::translate("QellUpdateItemMainLabelUI", "Icon Label", "Do not translate"));
}

} // namespace harvane::Ui
