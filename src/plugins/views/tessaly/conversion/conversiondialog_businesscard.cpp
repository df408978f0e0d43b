/*
 * Builds a yes-or-no form on the shared dialog skeleton, asking whether a business card keeps its
 * thumbnail. The constructor has the base build the frames and buttons, fills the content frame
 * and connects the common actions. SetConversionData then loads a card's record into those widgets
 * and can run again for another record.
 */
#include "tessaly/conversion/conversiondialog_businesscard.h"

#include "tessaly/conversion/conversiondata_businesscard.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CMEE_ConversionDialog_BusinessCard::CMEE_ConversionDialog_BusinessCard(QWidget* parent,
                                                                       int creationMode)
    : AMEE_ConversionDialog(parent, creationMode)
{
    SkeletonStyle style{"CMEE_ConversionDialog_BusinessCard", {260, 190}, "verticalLayout"};
    // Without a frame of its own, the use-with-all box goes into the content layout, below the
    // question.
    style.useWithAllFrame = false;
    style.convertText = "No";
    style.originalText = "Yes";
    style.convertName = "mp_buttonNo";
    style.originalName = "mp_buttonYes";
    style.bottomLayoutName = "hboxLayout1";
    style.trailingSpacer = false;
    BuildSkeleton(style);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);

    auto* content = new QVBoxLayout(mp_frameContent);
    content->setObjectName(QStringLiteral("verticalLayout_2"));
    content->setSpacing(5);
    content->setContentsMargins(5, 5, 5, 5);
    mp_labelText = new QLabel(mp_frameContent);
    mp_labelText->setObjectName(QStringLiteral("mp_labelText"));
    mp_labelText->setWordWrap(true);
    content->addWidget(mp_labelText);
    content->addSpacerItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Minimum));
    content->addWidget(mp_checkUseWithAll);
    mp_checkUseWithAll->setText(LabelText("Use with all business cards in this message"));

    ConnectSkeleton();
}

void CMEE_ConversionDialog_BusinessCard::SetConversionData(AMEE_ConversionData* record)
{
    AMEE_ConversionDialog::SetConversionData(record);
    mp_cardRecord = dynamic_cast<CMEE_ConversionData_BusinessCard*>(record);
    // A null record or one of another kind ends here, leaving the title, question and check box as
    // they were.
    if (!mp_cardRecord)
        return;
    SetDefaultButton();
    SetTitle("Convert the business card \"%1\"");
    mp_labelText->setText(
        QCoreApplication::translate("Error message", "Do you want to include a thumbnail?"));
    mp_checkUseWithAll->setChecked(mp_cardRecord->useWithAll);
}
