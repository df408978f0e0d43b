/*
 * Shows a message's attachments as rows of file paths and ties a row of buttons to virtual slots
 * that derived dialogs can override. The constructor builds the form, wraps the buttons in
 * commands and hides those that the base does not carry out. After that, SetMessage stores the
 * message and Refresh_List fills the rows. Each row holds its attachment's index in its item type,
 * and attachmentOf turns that back into a pointer. Selecting rows rebuilds m_selection, which is
 * shared with derived classes, and a double click on a business card opens it for editing.
 */
#include "tessaly/attachments/attachmentdialog.h"

#include "corbane/dialogs/formparts.h"
#include "corbane/frame/commondialogframe.h"
#include "corbane/services/corbane.h"
#include "styleapi/corvix.h"
#include "tessaly/dialogbase/actioncontainer.h"
#include "tessaly/model/features/featureobjectcontainer_editbusinesscard.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/utils/context.h"
#include "tessaly/slides/slideresources.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

constexpr int kHelpTopic = 6001;
constexpr QSize kInitialSize(300, 300);
/// The message's business cards followed by its other files.
constexpr int kCardsAndFiles = 11;
// The GetKind() value that makes a double click open the editor; attachments of other kinds ignore
// the click.
constexpr int kBusinessCardKind = 4;

QString buttonText(const char* text)
{
    return QCoreApplication::translate("Button text", text);
}

QString tooltipText(const char* text, const char* comment = nullptr)
{
    return QCoreApplication::translate("Tooltip", text, comment);
}

} // namespace

AAttachmentDialog::AAttachmentDialog(CContext* context, QWidget* parent)
    : QDialog(parent)
    , mp_context(context)
{
    mp_frame = new CCommonDialogFrame(this);
    mp_frame->frameWidget(this);
    // Has to run before the connections and addCommand calls below, which use the list and buttons
    // that it creates.
    buildForm();

    connect(mp_list, &QListWidget::itemSelectionChanged, this,
            &AAttachmentDialog::ItemSelectionChanged);
    connect(mp_list, &QListWidget::itemDoubleClicked, this, &AAttachmentDialog::ItemDoubleClicked);

    mp_helpShortcut = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(mp_helpShortcut, &QShortcut::activated, this, &AAttachmentDialog::ActivateAction_Help);

    // The slots passed to addCommand are virtual, so a command runs a derived class's override
    // without being connected again.
    mp_actionHelp = addCommand(mp_buttonHelp, tooltipText("Open help"),
                               &AAttachmentDialog::ActivateAction_Help);
    mp_actionOk =
        addCommand(mp_buttonOk, buttonText("OK"), &AAttachmentDialog::ActivateAction_Close);
    mp_actionSaveToContacts = addCommand(mp_buttonSaveToContacts, tooltipText("Save to contacts"),
                                         &AAttachmentDialog::ActivateAction_SaveToContacts);
    mp_actionSaveToFile = addCommand(mp_buttonSaveToFile, tooltipText("Save to file"),
                                     &AAttachmentDialog::ActivateAction_SaveToFile);
    mp_actionAddBusinessCard =
        addCommand(mp_buttonAddBusinessCard, tooltipText("Add business card"),
                   &AAttachmentDialog::ActivateAction_AddBusinessCard);
    mp_actionAddFile =
        addCommand(mp_buttonAddFile, tooltipText("Add attachment", "Tooltip: Add file attachment"),
                   &AAttachmentDialog::ActivateAction_AddFile);
    mp_actionRemove = addCommand(mp_buttonRemove, tooltipText("Remove business card"),
                                 &AAttachmentDialog::ActivateAction_Remove);
    // Hands the separator to the remove command under the same name that addCommand gives the
    // button.
    mp_actionRemove->SetWidget(mp_line2, QStringLiteral("Primary"));

    // Nothing is listed yet, so only Help and OK are offered.
    Refresh_SaveToContacts();
    // Inside a constructor these virtual calls reach only the base versions, which hide their
    // commands. A derived class's overrides first take effect with a later refresh, such as the
    // one in Refresh_List. The calls must follow the addCommand block, because they dereference
    // the commands made there.
    Refresh_SaveToFile();
    Refresh_AddBusinessCard();
    Refresh_AddFile();
    Refresh_Remove();
}

AAttachmentDialog::~AAttachmentDialog() = default;

void AAttachmentDialog::buildForm()
{
    setObjectName(QStringLiteral("AAttachmentDialog"));
    // The initial size is also the minimum, so the dialog can grow from 300 by 300 but not shrink
    // below it.
    resize(kInitialSize);
    setMinimumSize(kInitialSize);

    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("vboxLayout"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    mp_frameTop = corbane::formparts::panel(this, "mp_frameTop", "dialog.frame.top");
    mp_labelTitle = new QLabel(mp_frameTop);
    mp_labelTitle->setObjectName(QStringLiteral("mp_labelTitle"));
    mp_labelTitle->setText(QCoreApplication::translate("Header text", "Attached business cards"));
    corbane::formparts::row("hboxLayout", 5, 5, mp_frameTop)->addWidget(mp_labelTitle);

    mp_list = new QListWidget(this);
    mp_list->setObjectName(QStringLiteral("mp_list"));
    mp_list->setProperty(corvix::kThemeRole, QStringLiteral("dialog.frame.content"));
    // Several rows can be selected at once, which is why m_selection is a list.
    mp_list->setSelectionMode(QAbstractItemView::ExtendedSelection);

    // Must exist before the first addButton call, which makes each button a child of this frame.
    mp_frameBottom = corbane::formparts::panel(this, "mp_frameBottom", "dialog.frame.bottom");
    QHBoxLayout* buttons = corbane::formparts::row("hboxLayout1", 5, 5, mp_frameBottom);
    mp_buttonHelp = addButton("mp_buttonHelp", {});
    mp_buttonHelp->setText(buttonText("Help"));
    buttons->addWidget(mp_buttonHelp);
    // Takes up the spare width, which keeps Help at the left edge and the other buttons at the
    // right.
    buttons->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    mp_buttonSaveToFile = addButton("mp_buttonSaveToFile", QStringLiteral("MEEIcon_AddFile.png"));
    mp_buttonSaveToContacts =
        addButton("mp_buttonSaveToContacts", QStringLiteral("ButtonIcon_AddToContacts.png"));
    mp_buttonAddBusinessCard =
        addButton("mp_buttonAddBusinessCard", QStringLiteral("MEEIcon_AddBusinessCard.png"));
    mp_buttonAddFile = addButton("mp_buttonAddFile", QStringLiteral("MEEIcon_AddFile.png"));
    mp_line1 = corbane::formparts::verticalLine(mp_frameBottom, "mp_line1");
    mp_buttonRemove = addButton("mp_buttonRemove", {});
    mp_buttonRemove->setText(buttonText("Delete"));
    mp_line2 = corbane::formparts::verticalLine(mp_frameBottom, "mp_line2");
    mp_buttonOk = addButton("mp_buttonOk", {});
    mp_buttonOk->setText(buttonText("OK"));
    // This order, left to right, is what the user sees. The list type is spelled out because the
    // entries mix QPushButton and QFrame pointers, from which no common type could be deduced.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             mp_buttonSaveToFile, mp_buttonSaveToContacts, mp_buttonAddBusinessCard,
             mp_buttonAddFile, mp_line1, mp_buttonRemove, mp_line2, mp_buttonOk})
        buttons->addWidget(widget);

    // These buttons get an icon but no text, so the accessible name is what tells a screen reader
    // their purpose.
    mp_buttonSaveToContacts->setAccessibleName(buttonText("Save to contacts"));
    mp_buttonSaveToFile->setAccessibleName(buttonText("Save to file"));
    mp_buttonAddBusinessCard->setAccessibleName(buttonText("Add business card"));

    column->addWidget(mp_frameTop);
    column->addWidget(mp_list);
    column->addWidget(mp_frameBottom);
}

// An empty icon name leaves the button without an icon; the caller then gives it a text.
QPushButton* AAttachmentDialog::addButton(const char* objectName, const QString& icon)
{
    QPushButton* button = corbane::formparts::button(mp_frameBottom, objectName);
    if (!icon.isEmpty())
        button->setIcon(QIcon(tessalyResource(icon)));
    return button;
}

// Button and tooltip are registered under one shared name, so the string must stay the same in all
// three calls.
CActionContainer* AAttachmentDialog::addCommand(QPushButton* button, const QString& toolTip,
                                                void (AAttachmentDialog::*slot)())
{
    const QString primary = QStringLiteral("Primary");
    auto* command = new CActionContainer(this);
    command->SetButton(button, primary);
    command->AddToolTip(toolTip, primary);
    command->SetToolTip(primary, QStringLiteral("All"));
    connect(command, &CActionContainer::Activated, this, slot);
    return command;
}

// Only stores the pointers, which the dialog does not delete. Call Refresh_List afterwards: until
// then the rows and m_selection still come from the earlier message.
void AAttachmentDialog::SetMessage(CMessageMMS* message, CPhoneDevice* phone)
{
    mp_message = message;
    mp_phone = phone;
}

// Asks the message afresh on each call, so the indexes in the rows hold only while the message's
// list is unchanged. Without a message the result is empty.
QList<AAttachmentFile*> AAttachmentDialog::listedAttachments() const
{
    return mp_message ? mp_message->GetAttachments(kCardsAndFiles) : QList<AAttachmentFile*>();
}

// A row of type 1002 gives index 2, the third attachment. A null item gives -1, and an index past
// the end gives null as well. If an attachment before the row is removed, the same index means a
// different one, so Refresh_List must follow every change to the message's attachments.
AAttachmentFile* AAttachmentDialog::attachmentOf(const QListWidgetItem* item) const
{
    const QList<AAttachmentFile*> attachments = listedAttachments();
    const int index = item ? item->type() - kItemTypeBase : -1;
    return index >= 0 && index < attachments.size() ? attachments.at(index) : nullptr;
}

void AAttachmentDialog::Refresh_List()
{
    // Without a message the rows, the selection and the commands stay as they are.
    if (!mp_message)
        return;

    m_selection.clear();
    mp_list->clear();
    const QList<AAttachmentFile*> attachments = listedAttachments();
    // Null entries get no row but still use up an index. With a null at index 1, the first two
    // rows have types 1000 and 1002, so a row's position cannot replace its type. Qt keeps types
    // below 1000 for itself. The list owns the new items, and clear() deletes them.
    for (int index = 0; index < attachments.size(); ++index) {
        if (attachments.at(index))
            new QListWidgetItem(attachments.at(index)->GetFilePath(), mp_list,
                                kItemTypeBase + index);
    }
    // By now the rows are new and m_selection is empty, so overrides that look at either see the
    // current state.
    Refresh_SaveToContacts();
    Refresh_SaveToFile();
    Refresh_AddBusinessCard();
    Refresh_AddFile();
    Refresh_Remove();
}

// Rebuilds m_selection from the selected rows, leaving out rows whose attachment can no longer be
// found. The two add commands are not refreshed here; Refresh_List does that.
void AAttachmentDialog::ItemSelectionChanged()
{
    if (!mp_message)
        return;

    m_selection.clear();
    for (const QListWidgetItem* item : mp_list->selectedItems()) {
        if (AAttachmentFile* attachment = attachmentOf(item))
            m_selection.append(attachment);
    }
    Refresh_SaveToContacts();
    Refresh_SaveToFile();
    Refresh_Remove();
}

void AAttachmentDialog::ItemDoubleClicked(QListWidgetItem* ap_item)
{
    if (!mp_message || !ap_item)
        return;
    AAttachmentFile* attachment = attachmentOf(ap_item);
    if (attachment && attachment->GetKind() == kBusinessCardKind)
        OpenBusinessCard(attachment);
}

// Does nothing without an attachment, a context or an editing feature.
void AAttachmentDialog::OpenBusinessCard(AAttachmentFile* attachment)
{
    if (!attachment || !mp_context)
        return;
    CFeatureObjectContainer_EditBusinessCard* feature = mp_context->GetEditBusinessCardFeature();
    if (!feature)
        return;

    // The editor writes to a separate buffer, so the card keeps its data when editing is not
    // accepted. An empty result is ignored too, as it would otherwise wipe the card.
    QByteArray edited;
    if (feature->EditBusinessCard(this, attachment->GetData(), edited) && !edited.isEmpty())
        attachment->SetData(edited);
}

void AAttachmentDialog::ActivateAction_Help()
{
    CCorbane::showHelp(this, kHelpTopic);
}

void AAttachmentDialog::ActivateAction_Close()
{
    accept();
}

// In the base, the slots of this command and the four below are empty, so their buttons are
// hidden. An override that shows a command needs a matching override of its slot.
void AAttachmentDialog::Refresh_SaveToContacts()
{
    mp_actionSaveToContacts->SetVisible(false);
}

void AAttachmentDialog::Refresh_SaveToFile()
{
    mp_actionSaveToFile->SetVisible(false);
}

void AAttachmentDialog::Refresh_AddBusinessCard()
{
    mp_actionAddBusinessCard->SetVisible(false);
}

void AAttachmentDialog::Refresh_AddFile()
{
    mp_actionAddFile->SetVisible(false);
}

void AAttachmentDialog::Refresh_Remove()
{
    mp_actionRemove->SetVisible(false);
}
