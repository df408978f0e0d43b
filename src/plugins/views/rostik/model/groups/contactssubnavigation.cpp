/*
 * Fills a side pane that shows either the details of one contact or the list of contact groups.
 * Both sets of widgets are built once, and SetGroupsMode decides which is visible; the groups
 * model is created the first time the list is needed and kept from then on. A click or a selection
 * change on the list goes to the model's ActivateRow and then to onContactsListChanged, which
 * follows the current row in m_currentIndex and emits the window title. Menu commands and calls
 * from outside act on the list's current row. Contact lists passed in are owned by the pane, which
 * deletes them or hands them to the model.
 */
#include "rostik/model/groups/contactssubnavigation.h"

#include "corbane/dialogs/commonmessagebox.h"
#include "rostik/common/helpers.h"
#include "rostik/model/contact/contactitem.h"
#include "rostik/model/groups/contactgroupsmodel.h"
#include "rostik/model/groups/grouplist.h"
#include "rostik/model/list/contactsmodel.h"
#include "rostik/model/widgets/thumbnaildata.h"
#include "rostik/model/widgets/tooltiplabel.h"
#include "styleapi/corvix.h"

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelection>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// The pane starts 182 high, which is under kLowPaneHeight, so at that size ShowContact uses
// kSmallPicture; from 192 on it uses kPictureBox.
constexpr QSize kPaneSize(303, 182);
constexpr int kPaneMinimumHeight = 163;
constexpr int kLowPaneHeight = 192;
constexpr QSize kSmallPicture(40, 48);

using corvix::kThemeRole;
using rostik::contactsMessageTitle;
using rostik::errorText;
using rostik::menuText;

QFrame* newFrame(QWidget* parent, const char* name, QFrame::Shape shape)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(shape);
    return frame;
}

// Appends the label to the layout, so the order of the calls in setupUi is the order of the
// details from top to bottom.
CTooltipLabel* newDetailLabel(QWidget* parent, QVBoxLayout* layout, const char* name)
{
    auto* label = new CTooltipLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    layout->addWidget(label);
    return label;
}

} // namespace

// Builds the header, the details and the group list one below the other in the same frame. The
// last two are meant to take turns, and the caller has to hide one of them. The widgets get
// parents here, so Qt deletes them along with the pane.
void ContactsSubnavigationForm::setupUi(QWidget* pane)
{
    pane->setObjectName(u"ContactsSubnavigation"_qs);
    pane->resize(kPaneSize);
    pane->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    pane->setMinimumSize(0, kPaneMinimumHeight);

    verticalLayout = new QVBoxLayout(pane);
    verticalLayout->setObjectName(u"verticalLayout"_qs);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    mp_frame = newFrame(pane, "mp_frame", QFrame::StyledPanel);
    verticalLayout->addWidget(mp_frame);

    vboxLayout = new QVBoxLayout(mp_frame);
    vboxLayout->setObjectName(u"vboxLayout"_qs);
    vboxLayout->setSpacing(0);
    vboxLayout->setContentsMargins(0, 0, 0, 0);

    mp_frameHeader = newFrame(mp_frame, "mp_frameHeader", QFrame::StyledPanel);
    mp_frameHeader->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    mp_frameHeader->setMinimumSize(16, 20);
    auto* hboxLayout = new QHBoxLayout(mp_frameHeader);
    hboxLayout->setObjectName(u"hboxLayout"_qs);
    hboxLayout->setSpacing(0);
    hboxLayout->setContentsMargins(2, 0, 2, 0);
    mp_labelContacts = new QLabel(mp_frameHeader);
    mp_labelContacts->setObjectName(u"mp_labelContacts"_qs);
    mp_labelContacts->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    mp_labelContacts->setMinimumSize(0, 0);
    hboxLayout->addWidget(mp_labelContacts);
    vboxLayout->addWidget(mp_frameHeader);

    mp_frameContent = newFrame(mp_frame, "mp_frameContent", QFrame::StyledPanel);
    mp_frameContent->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    mp_frameContent->setFrameShadow(QFrame::Raised);
    auto* vboxLayout1 = new QVBoxLayout(mp_frameContent);
    vboxLayout1->setObjectName(u"vboxLayout1"_qs);
    vboxLayout1->setSpacing(2);
    vboxLayout1->setContentsMargins(15, 5, 10, 10);
    auto* vboxLayout2 = new QVBoxLayout;
    vboxLayout2->setObjectName(u"vboxLayout2"_qs);
    const int bottom = pane->style()->pixelMetric(QStyle::PM_LayoutBottomMargin);
    vboxLayout2->setContentsMargins(0, 6, 0, bottom);
    mp_labelPicture = new QLabel(mp_frameContent);
    mp_labelPicture->setObjectName(u"mp_labelPicture"_qs);
    mp_labelPicture->setAlignment(Qt::AlignCenter);
    vboxLayout2->addWidget(mp_labelPicture);
    mp_labelName = newDetailLabel(mp_frameContent, vboxLayout2, "mp_labelName");
    mp_labelMobile = newDetailLabel(mp_frameContent, vboxLayout2, "mp_labelMobile");
    mp_labelMobile_2 = newDetailLabel(mp_frameContent, vboxLayout2, "mp_labelMobile_2");
    mp_labelPhone = newDetailLabel(mp_frameContent, vboxLayout2, "mp_labelPhone");
    mp_labelPhone_2 = newDetailLabel(mp_frameContent, vboxLayout2, "mp_labelPhone_2");
    mp_labelEmail = newDetailLabel(mp_frameContent, vboxLayout2, "mp_labelEmail");
    mp_labelEmail_2 = newDetailLabel(mp_frameContent, vboxLayout2, "mp_labelEmail_2");
    // Unlike the other details, the e-mail labels may wrap and grow in height, which leaves room
    // for long addresses.
    for (QLabel* label : {mp_labelEmail, mp_labelEmail_2}) {
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
        label->setWordWrap(true);
    }
    mp_labelPronunciation = newDetailLabel(mp_frameContent, vboxLayout2, "mp_labelPronunciation");
    mp_labelPronunciation_2 =
        newDetailLabel(mp_frameContent, vboxLayout2, "mp_labelPronunciation_2");
    vboxLayout1->addLayout(vboxLayout2);
    // The stretch below the details takes up spare height and keeps them at the top. The layout
    // owns the spacer.
    vboxLayout1->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    vboxLayout->addWidget(mp_frameContent);

    listContactGroups = new CGroupList(mp_frame);
    listContactGroups->setObjectName(u"listContactGroups"_qs);
    listContactGroups->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    listContactGroups->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Contacts can be dropped on the groups, but the groups themselves cannot be dragged.
    listContactGroups->setDragDropMode(QAbstractItemView::DropOnly);
    vboxLayout->addWidget(listContactGroups);
}

CContactsSubnavigation::CContactsSubnavigation()
    : mp_form(std::make_unique<ContactsSubnavigationForm>())
{
    mp_form->setupUi(this);
    connect(mp_form->listContactGroups, &QAbstractItemView::clicked, this,
            &CContactsSubnavigation::onContactsListClicked);
    mp_form->mp_frame->setProperty(kThemeRole, u"rostik.subnavigation.frame.background"_qs);
    mp_form->mp_frameHeader->setProperty(kThemeRole, u"rostik.subnavigation.frame.header"_qs);
    mp_form->mp_frameContent->setProperty(kThemeRole, u"rostik.subnavigation.frame.content"_qs);
    mp_form->mp_labelName->setProperty(kThemeRole,
                                       u"rostik.subnavigation.frame.content.nameLabel"_qs);
    // Starts with the details, so no groups model exists until groups mode is asked for. The slots
    // and public methods that need the model test for it.
    SetGroupsMode(false, nullptr, false);
}

CContactsSubnavigation::~CContactsSubnavigation()
{
    // The children outlive this part of the object; what they say while they go is not heard.
    CGroupList* list = mp_form->listContactGroups;
    // The model is null if groups mode was never entered, and the list has no selection model
    // until it has a model, hence the test in the loop.
    for (const QObject* sender :
         {static_cast<QObject*>(mp_groupsModel), static_cast<QObject*>(list),
          static_cast<QObject*>(list->selectionModel())}) {
        if (sender)
            disconnect(sender, nullptr, this, nullptr);
    }
}

CGroupList* CContactsSubnavigation::GroupList() const
{
    return mp_form->listContactGroups;
}

// Switches between the two views. The contacts model matters only on the first call with groups
// set, because the groups model is then created and linked; later calls keep that link. The
// messaging flag is stored only in groups mode and decides whether the context menu offers to send
// a message.
void CContactsSubnavigation::SetGroupsMode(bool groups, QObject* contactsModel, bool messaging)
{
    CGroupList* list = mp_form->listContactGroups;
    if (groups) {
        // With this policy the list emits customContextMenuRequested instead of handling the menu
        // itself.
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        m_messaging = messaging;
        mp_form->mp_labelContacts->setText(QCoreApplication::translate("Label text", "Contacts"));
        if (!mp_groupsModel)
            createGroupsModel(contactsModel);
    } else {
        list->setContextMenuPolicy(Qt::PreventContextMenu);
        mp_form->mp_labelContacts->setText(
            QCoreApplication::translate("Header text", "Contact Details"));
    }
    SetDetailsVisible(!groups);
    mp_form->mp_frameContent->setVisible(!groups);
    list->setVisible(groups);
    update();
}

// Creates the model, links it with the contacts model in both directions and connects the signals.
// It must run only once, as a second run would replace the model and double the list's
// connections. If the object passed is no CContactsModel, the groups still work, but activating a
// row shows no contacts.
void CContactsSubnavigation::createGroupsModel(QObject* contactsModel)
{
    mp_groupsModel = new CContactGroupsModel(this);
    if (auto* contacts = qobject_cast<CContactsModel*>(contactsModel)) {
        contacts->SetGroupsModel(mp_groupsModel);
        mp_groupsModel->SetContactsModel(contacts);
    }
    CGroupList* list = mp_form->listContactGroups;
    // Must come before the connection to selectionModel() below, because setModel gives the view a
    // new selection model.
    list->setModel(mp_groupsModel);
    connect(mp_groupsModel, &QAbstractItemModel::dataChanged, this,
            &CContactsSubnavigation::onContactsListChanged);
    connect(mp_groupsModel, &CContactGroupsModel::ContactGroupsEnumerated, this,
            &CContactsSubnavigation::onContactGroupsEnumerated);
    connect(mp_groupsModel, &CContactGroupsModel::InvalidGroup, list, &CGroupList::onInvalidGroup);
    connect(mp_groupsModel, &CContactGroupsModel::ContactGroupSavingError, this,
            &CContactsSubnavigation::onContactGroupSavingError);
    connect(mp_groupsModel, &CContactGroupsModel::ContactGroupNumberExceeded, this,
            &CContactsSubnavigation::onContactGroupNumberExceeded);
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CContactsSubnavigation::onContactsListSelectionChanged);
    connect(list, &QWidget::customContextMenuRequested, this,
            &CContactsSubnavigation::onCustomContextMenuRequested);
    connect(list, &CGroupList::AddToContactGroup, mp_groupsModel,
            qOverload<QModelIndex, QStringList>(&CContactGroupsModel::AddToGroup));
    // The list is sorted again after a rename, since the new name may belong in another row.
    connect(list, &CGroupList::nameChanged, this, &CContactsSubnavigation::Sort);

    mp_deleteAction = new QAction(menuText("&Delete"), this);
    mp_deleteAction->setShortcut(QKeySequence::Delete);
    // Limits the Delete key to when the list itself has the focus. While a name is being edited
    // the focus is in the editor, so the key deletes text and not the group.
    mp_deleteAction->setShortcutContext(Qt::WidgetShortcut);
    connect(mp_deleteAction, &QAction::triggered, this,
            &CContactsSubnavigation::onDeleteContactGroup);
    list->addAction(mp_deleteAction);
}

void CContactsSubnavigation::phoneSelected(QString strImei)
{
    m_phoneId = strImei;
    if (!mp_groupsModel)
        return;
    mp_groupsModel->phoneSelected(strImei);
    // Returns to all contacts. The index is valid even if the model has just dropped its groups,
    // and ActivateRow handles row 0 without needing a list.
    onContactsListClicked(mp_groupsModel->index(0, 0));
}

// Reached by clicks, by selection changes and from phoneSelected. ActivateRow answers with a row
// of 1 or more only when it has created a group; otherwise just the selection and the title need
// to follow.
void CContactsSubnavigation::onContactsListClicked(QModelIndex index)
{
    if (!mp_groupsModel)
        return;
    const int created = mp_groupsModel->ActivateRow(index);
    if (created < 1) {
        onContactsListChanged(index, {});
        return;
    }
    CGroupList* list = mp_form->listContactGroups;
    const QModelIndex row = mp_groupsModel->index(created, 0);
    list->setCurrentIndex(row);
    // Selecting the new row emits selectionChanged, which leads back into this method. By then the
    // row is an ordinary group, so ActivateRow shows its members and returns 0, and the nested
    // call ends without opening an editor. The outer call then opens it on the row that is already
    // current.
    list->selectionModel()->select(row, QItemSelectionModel::Select);
    list->edit(row);
}

// Serves both as the slot for dataChanged and as the last step of a click. While a row from 1 on
// is highlighted for a drag, dataChanged only asks for a repaint, so the selection and title are
// left alone.
void CContactsSubnavigation::onContactsListChanged(QModelIndex topLeft, QModelIndex)
{
    if (!mp_groupsModel || mp_groupsModel->HighlightIndex().row() >= 1)
        return;
    QItemSelectionModel* selection = mp_form->listContactGroups->selectionModel();
    // An invalid m_currentIndex has row -1, so the first valid row counts as a change. A change
    // only moves the selection; the title follows on a later pass with the same row.
    if (topLeft.isValid() && topLeft.row() != m_currentIndex.row()) {
        if (m_currentIndex.isValid())
            selection->select(m_currentIndex, QItemSelectionModel::Deselect);
        // Set before the select call, which can come back here through selectionChanged. With the
        // old value still in place, that nested call would take this branch again instead of
        // emitting the title.
        m_currentIndex = topLeft;
        selection->select(topLeft, QItemSelectionModel::Select);
        return;
    }
    if (topLeft.isValid() && topLeft.row() == 0) {
        emit SetTitleText(QCoreApplication::translate("Label text", "All Contacts - %1"));
        return;
    }
    // The receiver still has a place to fill: for the group "Friends" the text sent is "Friends -
    // %1". Both arguments go in with one call, so a "%2" inside a group name is not replaced.
    emit SetTitleText(QCoreApplication::translate("Label text", "%1 - %2")
                          .arg(topLeft.data(Qt::EditRole).toString(), u"%1"_qs));
}

void CContactsSubnavigation::onContactsListSelectionChanged(QItemSelection selected, QItemSelection)
{
    // A change that only deselects, like the one made in onContactsListChanged, has nothing in
    // selected and is ignored.
    if (!selected.indexes().isEmpty())
        onContactsListClicked(selected.indexes().first());
}

void CContactsSubnavigation::onNewContactGroup()
{
    // No sort here: it would reset the model and close the name editor that has just opened.
    if (mp_groupsModel)
        onContactsListClicked(mp_groupsModel->index(mp_groupsModel->rowCount() - 1, 0));
}

void CContactsSubnavigation::onRenameContactGroup()
{
    if (mp_groupsModel)
        mp_form->listContactGroups->edit(mp_form->listContactGroups->currentIndex());
}

void CContactsSubnavigation::onDeleteContactGroup()
{
    const QModelIndex current = mp_form->listContactGroups->currentIndex();
    // The Delete key also works on the first row, which is no group and must not be deleted.
    if (!mp_groupsModel || !mp_groupsModel->IsGroupRow(current))
        return;
    const QString question = errorText("Are you sure you want to delete '%1'? Deleting the group "
                                       "will not delete the contacts from All Contacts.")
                                 .arg(current.data(Qt::EditRole).toString());
    if (!askQuestion(question))
        return;
    if (!mp_groupsModel->DeleteGroup(current)) {
        CCommonMessageBox::warning(this, contactsMessageTitle(),
                                   errorText("The group could not be deleted due to errors. "
                                             "Retry later."),
                                   CCommonMessageBox::Ok);
    }
    mp_groupsModel->Sort();
}

// Skipped when no groups are loaded, which avoids a needless model reset and the
// ContactGroupsEnumerated signal that follows it.
void CContactsSubnavigation::Sort()
{
    if (mp_groupsModel && mp_groupsModel->rowCount() > 0)
        mp_groupsModel->Sort();
}

void CContactsSubnavigation::onCustomContextMenuRequested(QPoint pos)
{
    if (!mp_groupsModel)
        return;
    CGroupList* list = mp_form->listContactGroups;
    const QModelIndex row = list->indexAt(pos);
    // The menu opens only over the current row. Over empty space indexAt gives an invalid index,
    // so it opens there only if there is no current row, and then offers just a new group.
    if (row != list->currentIndex())
        return;
    QMenu menu(this);
    menu.addAction(menuText("New &Group"), this, &CContactsSubnavigation::onNewContactGroup);
    if (row.isValid() && mp_groupsModel->IsGroupRow(row)) {
        list->setCurrentIndex(row);
        menu.addSeparator();
        bool hasEmail = false;
        // Judges the contacts that the contacts model shows, which fits because the menu opens
        // only on the current row. A group with numbers but no addresses gets the message command
        // enabled and the e-mail command greyed out.
        const bool hasNumber = mp_groupsModel->HasRecipients(row, &hasEmail);
        if (m_messaging) {
            menu.addAction(menuText("&Send Message"), this, &CContactsSubnavigation::onSendMessage)
                ->setEnabled(hasNumber);
        }
        menu.addAction(menuText("Send &Email"), this, &CContactsSubnavigation::onSendEmail)
            ->setEnabled(hasEmail);
        menu.addAction(menuText("Rename"), this, &CContactsSubnavigation::onRenameContactGroup);
        menu.addSeparator();
        // The action belongs to the pane, so it outlives the menu, which is destroyed at the end
        // of this method.
        menu.addAction(mp_deleteAction);
    }
    menu.exec(list->mapToGlobal(pos));
}

bool CContactsSubnavigation::IsGroupSelected()
{
    const QModelIndex current = mp_form->listContactGroups->currentIndex();
    return current.isValid() && current.row() != 0;
}

QStringList CContactsSubnavigation::GetGroups()
{
    return mp_groupsModel ? mp_groupsModel->GetGroups() : QStringList();
}

// Reads EditRole, because the displayed text has the member count behind the name and would not
// match in the model's lookup. Without a current row the result is empty.
QString CContactsSubnavigation::currentGroupName() const
{
    return mp_form->listContactGroups->currentIndex().data(Qt::EditRole).toString();
}

// Takes ownership of the contacts: the model deletes them, or this method does when there is no
// model. An empty name stands for the current group, which is then activated again so that the
// contacts model shows its new members.
void CContactsSubnavigation::AddToGroup(QString strGroupName, QList<CContactItem*> contactList)
{
    if (!mp_groupsModel) {
        qDeleteAll(contactList);
        return;
    }
    if (!strGroupName.isEmpty()) {
        mp_groupsModel->AddToGroup(strGroupName, contactList);
        return;
    }
    mp_groupsModel->AddToGroup(currentGroupName(), contactList);
    mp_groupsModel->ActivateRow(mp_form->listContactGroups->currentIndex());
}

void CContactsSubnavigation::AddToCurrentGroup(QStringList strIds)
{
    const QModelIndex current = mp_form->listContactGroups->currentIndex();
    if (!mp_groupsModel || !current.isValid())
        return;
    mp_groupsModel->AddToGroup(current, strIds);
    // AddToGroup for an index does not announce the change itself, so the row's member count would
    // stay stale without this signal.
    emit mp_groupsModel->dataChanged(current, current);
    mp_groupsModel->ActivateRow(current);
}

// Takes ownership of the contacts. They go to the model, which deletes them, only if the user
// agrees; the other paths delete them here.
void CContactsSubnavigation::RemoveFromGroup(QList<CContactItem*> contactList)
{
    if (!mp_groupsModel || contactList.isEmpty()) {
        qDeleteAll(contactList);
        return;
    }
    const QString group = currentGroupName();
    const QString question =
        contactList.size() == 1
            ? errorText("Are you sure you want to remove '%1' from '%2'?")
                  .arg(contactList.first()->GetDisplayName(), group)
            : errorText("Are you sure you want to remove %1 contacts from '%2'?")
                  .arg(QString::number(contactList.size()), group);
    if (askQuestion(question))
        mp_groupsModel->RemoveFromGroup(group, contactList);
    else
        qDeleteAll(contactList);
}

void CContactsSubnavigation::onSendMessage()
{
    emit SendMessageToAll();
}

void CContactsSubnavigation::onSendEmail()
{
    emit SendEmail();
}

// Runs whenever a group list has been set, and also after each sort, which ends in the same
// signal.
void CContactsSubnavigation::onContactGroupsEnumerated()
{
    setEnabled(true);
}

// Returns at once, with the box deleting itself when closed. The model emits its saving errors
// from inside setData, so a box that waited for an answer would hold that call open.
void CContactsSubnavigation::showModelessWarning(const QString& text)
{
    auto* box = new CCommonMessageBox(CCommonMessageBox::Warning, contactsMessageTitle(), text,
                                      CCommonMessageBox::Ok, this, Qt::Dialog);
    // A box is modal unless told otherwise; this one leaves the rest of the program usable.
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

void CContactsSubnavigation::onContactGroupSavingError()
{
    showModelessWarning(errorText("The group could not be created due to errors. Retry later."));
}

void CContactsSubnavigation::onContactGroupNumberExceeded()
{
    showModelessWarning(errorText("Device memory is full. You have to delete some items before "
                                  "you can save this one."));
}

// Only Yes counts as consent, so any other way of closing the box leaves things as they are.
bool CContactsSubnavigation::askQuestion(const QString& text)
{
    return CCommonMessageBox::question(this, contactsMessageTitle(), text,
                                       CCommonMessageBox::Yes | CCommonMessageBox::No)
           == CCommonMessageBox::Yes;
}

// Details.

void CContactsSubnavigation::SetDetailsVisible(bool visible)
{
    const ContactsSubnavigationForm& f = *mp_form;
    for (QWidget* label :
         {static_cast<QWidget*>(f.mp_labelPicture), static_cast<QWidget*>(f.mp_labelName),
          static_cast<QWidget*>(f.mp_labelMobile), static_cast<QWidget*>(f.mp_labelMobile_2),
          static_cast<QWidget*>(f.mp_labelPhone), static_cast<QWidget*>(f.mp_labelPhone_2),
          static_cast<QWidget*>(f.mp_labelEmail), static_cast<QWidget*>(f.mp_labelEmail_2),
          static_cast<QWidget*>(f.mp_labelPronunciation),
          static_cast<QWidget*>(f.mp_labelPronunciation_2)})
        label->setVisible(visible);
}

// Borrows the name label for plain text. The other details are hidden first, so nothing of the
// previous contact remains, and an empty text leaves the pane blank.
void CContactsSubnavigation::ShowText(const QString& text)
{
    SetDetailsVisible(false);
    if (text.isEmpty())
        return;
    mp_form->mp_labelName->setElidedText(text);
    mp_form->mp_labelName->show();
}

// Without a model it shows a count of 0.
void CContactsSubnavigation::ShowContactCount(QAbstractItemModel* model)
{
    ShowText(errorText("%1 contacts").arg(model ? model->rowCount() : 0));
}

// Hides all details first and then shows just those that have a value, so a missing field leaves
// no empty line and no data of the previous contact. A null contact simply clears the pane.
void CContactsSubnavigation::ShowContact(CContactItem* contact)
{
    SetDetailsVisible(false);
    if (!contact)
        return;
    const ContactsSubnavigationForm& f = *mp_form;
    if (const QString name = contact->GetDisplayName(); !name.isEmpty()) {
        f.mp_labelName->setElidedText(name);
        f.mp_labelName->show();
    }
    const auto caption = [](const char* text) {
        return QCoreApplication::translate("Label text", text);
    };
    ShowField(f.mp_labelMobile, f.mp_labelMobile_2, caption("Mobile"),
              contact->GetPreferredMobile());
    ShowField(f.mp_labelPhone, f.mp_labelPhone_2, caption("Phone"), contact->GetPreferredPhone());
    ShowField(f.mp_labelEmail, f.mp_labelEmail_2, caption("Email"), contact->GetPreferredEmail());
    ShowField(f.mp_labelPronunciation, f.mp_labelPronunciation_2, caption("Pronunciation"),
              contact->GetPronunciation());
    const QPixmap picture = contact->GetThumbnail();
    if (picture.isNull())
        return;
    // Uses the pane's height at this moment; resizing the pane later does not rescale the picture.
    const QSize box = height() < kLowPaneHeight ? kSmallPicture : kPictureBox;
    f.mp_labelPicture->setPixmap(rostik::scaledPixmap(picture, box.width(), box.height()));
    f.mp_labelPicture->show();
}

// Tries to fit caption and value into the first label. If setLabelAndValue returns false, the
// caption, for example "Mobile: ", stays there and the value goes into the second label. The value
// label is not hidden here, so the caller has to hide both beforehand, as ShowContact does.
void CContactsSubnavigation::ShowField(CTooltipLabel* captionLabel, CTooltipLabel* valueLabel,
                                       const QString& caption, const QString& value)
{
    if (value.isEmpty())
        return;
    if (!captionLabel->setLabelAndValue(caption, value)) {
        captionLabel->setElidedText(caption + u": "_qs);
        valueLabel->setElidedText(value);
        valueLabel->show();
    }
    captionLabel->show();
}

// A subclass of QWidget has to draw this primitive itself for a background from a style sheet to
// appear.
void CContactsSubnavigation::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
