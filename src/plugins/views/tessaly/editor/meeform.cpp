/*
 * Builds the widgets and layouts of the message editor's window in code. setupUi stacks the parts
 * from top to bottom, and each helper creates one part, stores its widgets in the form's members
 * and returns the part's outer widget for setupUi to place. The widgets belong to their Qt
 * parents, so they go with the dialog. No texts or pictures are set here: CMEE::setFixedTexts and
 * the editor's commands supply them, and thus have to run after setupUi. The content area stays
 * empty until a content view is put in.
 */
#include "tessaly/editor/meeform.h"

#include "corbane/dialogs/formparts.h"
#include "tessaly/editor/attachments/attachmentfield.h"
#include "tessaly/editor/recipients/recipientfield.h"

#include <QBoxLayout>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// A starting size; the layouts adapt the parts when the window is resized.
constexpr QSize kInitialSize{617, 482};
constexpr QSize kRecipientIconSize{32, 32};

using corbane::formparts::button;
using corbane::formparts::panel;
using corbane::formparts::row;
using corbane::formparts::verticalLine;

// Creates the label empty; its text is set later through the form's member.
QLabel* label(QWidget* parent, const char* name)
{
    auto* created = new QLabel(parent);
    created->setObjectName(name);
    return created;
}

/// A column that pushes its widgets to the bottom of its cell.
QVBoxLayout* bottomColumn(const char* name, int bottomMargin = 0)
{
    auto* column = new QVBoxLayout;
    column->setObjectName(name);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, bottomMargin);
    // The spacer expands vertically and is the first item, so it takes the spare height and
    // whatever the caller adds afterwards sits below it. The column has no parent yet; the layout
    // it is added to takes it over.
    column->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    return column;
}

} // namespace

// To be called once for a dialog, as a widget holds one top layout. The parts are created from top
// to bottom, which also gives Qt's first tab order until CMEE::Refresh_TabOrder sets its own.
void CMEE_Form::setupUi(QDialog* dialog)
{
    dialog->setObjectName("CMEE");
    dialog->resize(kInitialSize);
    auto* vboxLayout = new QVBoxLayout(dialog);
    vboxLayout->setObjectName("vboxLayout");
    vboxLayout->setSpacing(0);
    vboxLayout->setContentsMargins(0, 0, 0, 0);
    vboxLayout->addWidget(setupRecipientRows(dialog));

    auto* vboxLayout6 = new QVBoxLayout;
    vboxLayout6->setObjectName("vboxLayout6");
    vboxLayout6->setSpacing(0);
    vboxLayout6->setContentsMargins(0, 0, 0, 0);
    vboxLayout6->addWidget(setupDetailLine(dialog));
    vboxLayout6->addWidget(setupContent(dialog));
    vboxLayout6->addWidget(setupSlideButtons(dialog));
    // The nested layout was created without a parent; adding it here hands it to the dialog's
    // layout.
    vboxLayout->addLayout(vboxLayout6);

    vboxLayout->addWidget(setupBottomRow(dialog));
}

// Lays out a grid with the buttons in column 0 and the labelled fields in column 1. Subject and
// attachments have no button, so their cells in column 0 stay empty and the fields line up under
// To and Cc.
QFrame* CMEE_Form::setupRecipientRows(QDialog* dialog)
{
    mp_frameTop = panel(dialog, "mp_frameTop", "dialog.frame.top");
    auto* gridLayout = new QGridLayout(mp_frameTop);
    gridLayout->setObjectName("gridLayout");
    gridLayout->setHorizontalSpacing(8);
    gridLayout->setVerticalSpacing(2);
    gridLayout->setContentsMargins(10, 5, 5, 5);

    mp_buttonTo = button(mp_frameTop, "mp_buttonTo", kRecipientIconSize);
    // An auto-default button in a dialog is pressed by Enter while it has the focus.
    mp_buttonTo->setAutoDefault(true);
    mp_labelTo = label(mp_frameTop, "mp_labelTo");
    mp_texteditTo = new CMEE_RecipientField(mp_frameTop);
    mp_texteditTo->setObjectName("mp_texteditTo");
    mp_buttonCc = button(mp_frameTop, "mp_buttonCc", kRecipientIconSize);
    mp_labelCc = label(mp_frameTop, "mp_labelCc");
    mp_texteditCc = new CMEE_RecipientField(mp_frameTop);
    mp_texteditCc->setObjectName("mp_texteditCc");
    mp_labelSubject = label(mp_frameTop, "mp_labelSubject");
    // The subject is no recipient but uses the same class, which lets CMEE::Refresh_TabOrder
    // connect the Tab signals of all three fields alike.
    mp_texteditSubject = new CMEE_RecipientField(mp_frameTop);
    mp_texteditSubject->setObjectName("mp_texteditSubject");
    mp_labelAttachments = label(mp_frameTop, "mp_labelAttachments");
    mp_texteditAttachments = new CMEE_AttachmentField(mp_frameTop);
    mp_texteditAttachments->setObjectName("mp_texteditAttachments");
    // A buddy receives the focus when the label's mnemonic key is pressed, so both widgets have to
    // exist by now; the label texts may follow later.
    mp_labelTo->setBuddy(mp_texteditTo);
    mp_labelCc->setBuddy(mp_texteditCc);
    mp_labelSubject->setBuddy(mp_texteditSubject);

    QVBoxLayout* vboxLayout1 = bottomColumn("vboxLayout1");
    vboxLayout1->addWidget(mp_buttonTo);
    // The 5 pixels below the field add to the grid's vertical spacing of 2, which leaves 7 between
    // the To field and the Cc cell.
    QVBoxLayout* vboxLayout2 = bottomColumn("vboxLayout2", 5);
    vboxLayout2->addWidget(mp_labelTo);
    vboxLayout2->addWidget(mp_texteditTo);
    QVBoxLayout* vboxLayout3 = bottomColumn("vboxLayout3");
    vboxLayout3->addWidget(mp_buttonCc);
    QVBoxLayout* vboxLayout4 = bottomColumn("vboxLayout4", 5);
    vboxLayout4->addWidget(mp_labelCc);
    vboxLayout4->addWidget(mp_texteditCc);
    QVBoxLayout* vboxLayout5 = bottomColumn("vboxLayout5");
    vboxLayout5->addWidget(mp_labelSubject);
    vboxLayout5->addWidget(mp_texteditSubject);
    // A plain column without the leading spacer, so label and field share the height of their
    // cell.
    auto* verticalLayout = new QVBoxLayout;
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->addWidget(mp_labelAttachments);
    verticalLayout->addWidget(mp_texteditAttachments);
    gridLayout->addLayout(vboxLayout1, 0, 0);
    gridLayout->addLayout(vboxLayout2, 0, 1);
    gridLayout->addLayout(vboxLayout3, 1, 0);
    gridLayout->addLayout(vboxLayout4, 1, 1);
    gridLayout->addLayout(vboxLayout5, 2, 1);
    gridLayout->addLayout(verticalLayout, 3, 1);
    return mp_frameTop;
}

QFrame* CMEE_Form::setupDetailLine(QDialog* dialog)
{
    mp_frameDetail = panel(dialog, "mp_frameDetail", "dialog.frame.detail");
    QHBoxLayout* hboxLayout = row("hboxLayout", 5, 5);
    mp_frameDetail->setLayout(hboxLayout);
    // Fixed in width, this indents the text by 10 pixels however wide the window is.
    hboxLayout->addSpacerItem(new QSpacerItem(10, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    mp_labelDetail = label(mp_frameDetail, "mp_labelDetail");
    mp_labelDetail->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Shows the text literally. By default QLabel guesses the format, and a text such as
    // "<b>x</b>" would lose its tags and turn bold.
    mp_labelDetail->setTextFormat(Qt::PlainText);
    hboxLayout->addWidget(mp_labelDetail);
    return mp_frameDetail;
}

// Creates an empty host whose layout is there for the content view to be added to.
QWidget* CMEE_Form::setupContent(QDialog* dialog)
{
    mp_widgetContent = new QWidget(dialog);
    mp_widgetContent->setObjectName("mp_widgetContent");
    // The size hint counts as the minimum and extra space is welcome in both directions, so that a
    // larger window gives its room to the message.
    mp_widgetContent->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    QHBoxLayout* hboxLayout1 = row("hboxLayout1", 0, 0);
    mp_widgetContent->setLayout(hboxLayout1);
    return mp_widgetContent;
}

// Forms three groups: adding and removing on the left, the remaining buttons on the right. The
// groups are layouts, not widgets, so the buttons have the frame itself as their parent. Those
// that do not suit the message are created all the same, and their commands control them.
QFrame* CMEE_Form::setupSlideButtons(QDialog* dialog)
{
    mp_frameActionButtons = panel(dialog, "mp_frameActionButtons", "dialog.frame.middle");
    QHBoxLayout* hboxLayout2 = row("hboxLayout2", 5, 5);
    mp_frameActionButtons->setLayout(hboxLayout2);
    QWidget* middle = mp_frameActionButtons;
    QHBoxLayout* hboxLayout3 = row("hboxLayout3", 2, 0);
    mp_buttonAddSlide = button(middle, "mp_buttonAddSlide");
    mp_buttonAddMedia = button(middle, "mp_buttonAddMedia");
    mp_buttonAddMusic = button(middle, "mp_buttonAddMusic");
    for (QWidget* each : {mp_buttonAddSlide, mp_buttonAddMedia, mp_buttonAddMusic})
        hboxLayout3->addWidget(each);
    QHBoxLayout* hboxLayout4 = row("hboxLayout4", 2, 0);
    mp_buttonRemoveSlide = button(middle, "mp_buttonRemoveSlide");
    mp_buttonRemoveMedia = button(middle, "mp_buttonRemoveMedia");
    mp_buttonRemoveMusic = button(middle, "mp_buttonRemoveMusic");
    for (QWidget* each : {mp_buttonRemoveSlide, mp_buttonRemoveMedia, mp_buttonRemoveMusic})
        hboxLayout4->addWidget(each);
    QHBoxLayout* hboxLayout5 = row("hboxLayout5", 2, 0);
    mp_buttonChangeDuration = button(middle, "mp_buttonChangeDuration");
    mp_buttonChangeLayout = button(middle, "mp_buttonChangeLayout");
    mp_buttonAttachments = button(middle, "mp_buttonAttachments");
    mp_buttonAddBusinessCard = button(middle, "mp_buttonAddBusinessCard");
    mp_buttonRemoveBusinessCard = button(middle, "mp_buttonRemoveBusinessCard");
    for (QWidget* each : {mp_buttonChangeDuration, mp_buttonChangeLayout, mp_buttonAttachments,
                          mp_buttonAddBusinessCard, mp_buttonRemoveBusinessCard})
        hboxLayout5->addWidget(each);
    hboxLayout2->addLayout(hboxLayout3);
    hboxLayout2->addLayout(hboxLayout4);
    // Takes the spare width between the groups, which pushes the third one to the right edge.
    hboxLayout2->addSpacerItem(
        new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    hboxLayout2->addLayout(hboxLayout5);
    return mp_frameActionButtons;
}

QFrame* CMEE_Form::setupBottomRow(QDialog* dialog)
{
    mp_frameBottom = panel(dialog, "mp_frameBottom", "dialog.frame.bottom");
    QHBoxLayout* hboxLayout6 = row("hboxLayout6", 5, 5);
    mp_frameBottom->setLayout(hboxLayout6);
    QWidget* bottom = mp_frameBottom;
    mp_buttonHelp = button(bottom, "mp_buttonHelp");
    mp_line1 = verticalLine(bottom, "mp_line1");
    mp_buttonSwitchMode = button(bottom, "mp_buttonSwitchMode");
    // The separator that CMEE::CreateMessageCommands hands to the preview command together with
    // the button.
    line = verticalLine(bottom, "line");
    mp_buttonPreview = button(bottom, "mp_buttonPreview");
    mp_buttonSend = button(bottom, "mp_buttonSend");
    mp_line2 = verticalLine(bottom, "mp_line2");
    mp_buttonSave = button(bottom, "mp_buttonSave");
    mp_line3 = verticalLine(bottom, "mp_line3");
    mp_buttonCancel = button(bottom, "mp_buttonCancel");
    // A braced list needs one element type; buttons and lines differ, so they are cast to their
    // common base. The lists of the slide buttons hold buttons alone and need no cast.
    for (QWidget* each : {static_cast<QWidget*>(mp_buttonHelp), static_cast<QWidget*>(mp_line1),
                          static_cast<QWidget*>(mp_buttonSwitchMode), static_cast<QWidget*>(line),
                          static_cast<QWidget*>(mp_buttonPreview)})
        hboxLayout6->addWidget(each);
    // Splits the row: help, mode switch and preview stay on the left, while send, save and cancel
    // move to the right.
    hboxLayout6->addSpacerItem(
        new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    for (QWidget* each : {static_cast<QWidget*>(mp_buttonSend), static_cast<QWidget*>(mp_line2),
                          static_cast<QWidget*>(mp_buttonSave), static_cast<QWidget*>(mp_line3),
                          static_cast<QWidget*>(mp_buttonCancel)})
        hboxLayout6->addWidget(each);
    return mp_frameBottom;
}
