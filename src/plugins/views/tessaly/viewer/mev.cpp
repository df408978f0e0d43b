/*
 * Builds a message window in code and keeps it in step with the message and phone it holds. The
 * constructor makes the widgets, then the texts, then the actions, because the later steps use the
 * buttons of the first. SetMessage removes the old content view, fills the header and creates a
 * view for the message's type; PhoneChanged only re-evaluates the commands that need a phone.
 * Print, Reply and Forward leave as signals carrying the message, while Delete asks first and then
 * calls the source message.
 */
#include "tessaly/viewer/mev.h"

#include "corbane/dialogs/commonmessagebox.h"
#include "corbane/dialogs/formparts.h"
#include "corbane/services/corbane.h"
#include "corbane/services/texts.h"
#include "tessaly/dialogbase/actioncontainer.h"
#include "tessaly/media/multimediaplayer.h"
#include "tessaly/model/messages/amessage.h"
#include "tessaly/model/mms/attachmentfile.h"
#include "tessaly/model/phone/phonedevice.h"
#include "tessaly/slides/slideresources.h"
#include "tessaly/viewer/mev_contentviewmms.h"
#include "tessaly/viewer/mev_contentviewsbc.h"
#include "tessaly/viewer/mev_contentviewsms.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

constexpr int kHelpTopic = 6004;
constexpr QSize kInitialSize(509, 351);
constexpr int kThumbnailSize = 16;
// Keys under which an action's parts are registered and later chosen: kPrimary for the normal
// button, shortcut and tooltip, kDisconnected for the tooltip used without a phone. kAll is passed
// only as the target of SetToolTip.
const QString kPrimary = QStringLiteral("Primary");
const QString kDisconnected = QStringLiteral("PhoneDisconnected");
const QString kAll = QStringLiteral("All");

// The English text is itself the lookup key, so rewording it at a call loses the translation until
// the catalogue has the new wording.
QString buttonText(const char* text)
{
    return QCoreApplication::translate("Button text", text);
}

QString tooltipText(const char* text)
{
    return QCoreApplication::translate("Tooltip", text);
}

QLabel* makeLabel(QWidget* parent, const char* objectName)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(objectName));
    // QLabel otherwise guesses the format, and a subject or name that contains HTML tags would be
    // rendered instead of shown literally.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QSpacerItem* wideSpacer()
{
    // Takes up spare width: one on each side centres a row, and a single one between two groups
    // pushes them to opposite ends.
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

/// An icon with its own picture for the disabled button.
QIcon dimmableIcon(const char* name)
{
    const QString normal = QString::fromLatin1(name);
    QString dimmed = normal;
    // The suffix goes in front of the last dot, so ButtonIcon_Reply.png is paired with
    // ButtonIcon_Reply_dimmed.png. The name must have an extension, and both pictures must exist
    // among the resources.
    dimmed.insert(dimmed.lastIndexOf(QLatin1Char('.')), QStringLiteral("_dimmed"));
    QIcon icon;
    icon.addPixmap(QPixmap(tessalyResource(normal)), QIcon::Normal, QIcon::Off);
    icon.addPixmap(QPixmap(tessalyResource(dimmed)), QIcon::Disabled, QIcon::Off);
    return icon;
}

/// A picture of at most 16 × 16; a larger one is scaled down.
QPixmap fittedThumbnail(const QPixmap& picture)
{
    // Both sides have to fit. A 10 × 40 picture fails on its height and becomes 4 × 16, while a 12
    // × 12 one is returned as it is, never enlarged.
    if (picture.width() <= kThumbnailSize && picture.height() <= kThumbnailSize)
        return picture;
    return picture.scaled(kThumbnailSize, kThumbnailSize, Qt::KeepAspectRatio,
                          Qt::SmoothTransformation);
}

} // namespace

CMEV::CMEV(CContext* context, bool readOnly, QWidget* parent)
    : AMessageDialog(context, parent)
    , m_readOnly(readOnly)
{
    BuildForm();
    SetTexts();
    setWindowTitle(ApplicationName());
    CreateActions();

    // A label without word wrap asks for the full width of its text, so a long recipient list
    // could stretch the window beyond the screen. On a screen with 1920 available pixels the limit
    // is 1820.
    const int widest = QGuiApplication::primaryScreen()->availableGeometry().width() - 100;
    for (QLabel* label :
         {m_from.value, m_to.value, m_cc.value, mp_labelSubject, m_to.caption, m_cc.caption})
        label->setMaximumWidth(widest);
}

CMEV::~CMEV()
{
    // Deleted here because QWidget's own clean-up of children runs only after the CMEV and
    // AMessageDialog parts are gone. Without a view the pointer is null and nothing happens.
    delete mp_contentView;
}

QString CMEV::ApplicationName() const
{
    return QCoreApplication::translate("Common string", "Kavrel Palisade");
}

void CMEV::BuildForm()
{
    setObjectName(QStringLiteral("CMEV"));
    resize(kInitialSize);
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("vboxLayout"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    column->addWidget(BuildHeader());
    mp_widgetContent = new QWidget(this);
    mp_widgetContent->setObjectName(QStringLiteral("mp_widgetContent"));
    mp_widgetContent->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // This layout stays empty until CreateContentView puts a view into it; dropContentView takes
    // the view out again.
    auto* content = new QVBoxLayout(mp_widgetContent);
    content->setObjectName(QStringLiteral("vboxLayout1"));
    content->setSpacing(0);
    content->setContentsMargins(0, 0, 0, 0);
    column->addWidget(mp_widgetContent);
    column->addWidget(BuildSlideButtons());
    column->addWidget(BuildBottomRow());

    // Each call places the second button after the first, so the pairs must be listed in chain
    // order and all buttons must already exist. Refresh_TabOrder later replaces this with a chain
    // that starts at Play.
    for (auto [first, second] : {std::pair{mp_buttonPrevious, mp_buttonStop},
                                 {mp_buttonStop, mp_buttonPlay},
                                 {mp_buttonPlay, mp_buttonNext},
                                 {mp_buttonNext, mp_buttonHelp},
                                 {mp_buttonHelp, mp_buttonAddToContacts},
                                 {mp_buttonAddToContacts, mp_buttonAttachments},
                                 {mp_buttonAttachments, mp_buttonPrint},
                                 {mp_buttonPrint, mp_buttonReply},
                                 {mp_buttonReply, mp_buttonForward},
                                 {mp_buttonForward, mp_buttonDelete},
                                 {mp_buttonDelete, mp_buttonClose}})
        setTabOrder(first, second);
    // Close has no action container, so its click is connected directly; its text and tooltip come
    // from SetTexts.
    connect(mp_buttonClose, &QPushButton::clicked, this, &QWidget::close);
}

QFrame* CMEV::BuildHeader()
{
    mp_frameTop = corbane::formparts::panel(this, "mp_frameTop", "dialog.frame.top");
    auto* outer = corbane::formparts::row("hboxLayout", 0, 5);
    mp_frameTop->setLayout(outer);
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(5, 5, 5, 5);
    grid->setHorizontalSpacing(7);
    grid->setVerticalSpacing(2);
    outer->addLayout(grid);

    struct LineNames
    {
        // Points at the member itself, so the loop below fills m_from, m_to and m_cc in place.
        HeaderLine* line;
        const char* caption;
        const char* row;
        const char* thumbnail;
        const char* value;
    };
    const LineNames lines[] = {
        {&m_from, "mp_labelFromText", "hboxLayout2", "mp_labelFromThumb", "mp_labelFrom"},
        {&m_to, "mp_labelToText", "hboxLayout1", "mp_labelToThumb", "mp_labelTo"},
        {&m_cc, "mp_labelCcText", "hboxLayout3", "mp_labelCcThumb", "mp_labelCc"}};
    int row = 0;
    for (const LineNames& names : lines) {
        HeaderLine& line = *names.line;
        line.caption = makeLabel(mp_frameTop, names.caption);
        line.thumbnail = makeLabel(mp_frameTop, names.thumbnail);
        line.value = makeLabel(mp_frameTop, names.value);
        QHBoxLayout* values = corbane::formparts::row(names.row, 5, 0);
        values->addWidget(line.thumbnail);
        values->addWidget(line.value);
        // Takes the spare width to the right, which keeps the thumbnail and the text next to the
        // caption.
        values->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        grid->addWidget(line.caption, row, 0);
        grid->addLayout(values, row, 1);
        ++row;
    }
    mp_labelTimeText = makeLabel(mp_frameTop, "mp_labelTimeText");
    mp_labelTime = makeLabel(mp_frameTop, "mp_labelTime");
    // The loop has used rows 0 to 2, one for each entry of the table. Time and Subject have fixed
    // rows 3 and 4, which must move if the table gets another entry.
    grid->addWidget(mp_labelTimeText, 3, 0);
    grid->addWidget(mp_labelTime, 3, 1);
    mp_labelSubjectText = makeLabel(mp_frameTop, "mp_labelSubjectText");
    mp_labelSubject = makeLabel(mp_frameTop, "mp_labelSubject");
    // Only the subject may run over several lines; the other values stay on one.
    mp_labelSubject->setWordWrap(true);
    grid->addWidget(mp_labelSubjectText, 4, 0);
    grid->addWidget(mp_labelSubject, 4, 1);
    return mp_frameTop;
}

QFrame* CMEV::BuildSlideButtons()
{
    mp_frameActionButtons =
        corbane::formparts::panel(this, "mp_frameActionButtons", "dialog.frame.middle");
    QHBoxLayout* row = corbane::formparts::row("hboxLayout4", 5, 5);
    mp_frameActionButtons->setLayout(row);
    mp_buttonPrevious = corbane::formparts::button(mp_frameActionButtons, "mp_buttonPrevious");
    mp_buttonStop = corbane::formparts::button(mp_frameActionButtons, "mp_buttonStop");
    mp_buttonPlay = corbane::formparts::button(mp_frameActionButtons, "mp_buttonPlay");
    mp_buttonNext = corbane::formparts::button(mp_frameActionButtons, "mp_buttonNext");
    // With an equal spacer at each end, the four buttons stay centred as the window is resized.
    row->addSpacerItem(wideSpacer());
    for (QPushButton* button : {mp_buttonPrevious, mp_buttonStop, mp_buttonPlay, mp_buttonNext})
        row->addWidget(button);
    row->addSpacerItem(wideSpacer());
    return mp_frameActionButtons;
}

QFrame* CMEV::BuildBottomRow()
{
    mp_frameBottom = corbane::formparts::panel(this, "mp_frameBottom", "dialog.frame.bottom");
    QHBoxLayout* row = corbane::formparts::row("hboxLayout5", 5, 5);
    mp_frameBottom->setLayout(row);
    mp_buttonHelp = corbane::formparts::button(mp_frameBottom, "mp_buttonHelp");
    mp_line1 = corbane::formparts::verticalLine(mp_frameBottom, "mp_line1");
    mp_buttonAddToContacts = corbane::formparts::button(mp_frameBottom, "mp_buttonAddToContacts");
    mp_buttonAddToContacts->setIcon(QIcon(tessalyResource(u"ButtonIcon_AddToContacts.png")));
    mp_buttonAttachments = corbane::formparts::button(mp_frameBottom, "mp_buttonAttachments");
    // Uses a second picture while disabled. Reply and Forward do the same, since they remain
    // visible without a phone.
    mp_buttonAttachments->setIcon(dimmableIcon("ButtonIcon_ViewAttContact.png"));
    mp_buttonPrint = corbane::formparts::button(mp_frameBottom, "mp_buttonPrint");
    mp_buttonReply = corbane::formparts::button(mp_frameBottom, "mp_buttonReply");
    mp_buttonReply->setIcon(dimmableIcon("ButtonIcon_Reply.png"));
    mp_buttonForward = corbane::formparts::button(mp_frameBottom, "mp_buttonForward");
    mp_buttonForward->setIcon(dimmableIcon("ButtonIcon_Forward.png"));
    mp_line2 = corbane::formparts::verticalLine(mp_frameBottom, "mp_line2");
    mp_buttonDelete = corbane::formparts::button(mp_frameBottom, "mp_buttonDelete");
    mp_line3 = corbane::formparts::verticalLine(mp_frameBottom, "mp_line3");
    mp_buttonClose = corbane::formparts::button(mp_frameBottom, "mp_buttonClose");

    for (QWidget* widget : std::initializer_list<QWidget*>{
             mp_buttonHelp, mp_line1, mp_buttonAddToContacts, mp_buttonAttachments})
        row->addWidget(widget);
    // Separates the row into Help and the contact buttons at the left, and Print through Close at
    // the right.
    row->addSpacerItem(wideSpacer());
    for (QWidget* widget :
         std::initializer_list<QWidget*>{mp_buttonPrint, mp_buttonReply, mp_buttonForward, mp_line2,
                                         mp_buttonDelete, mp_line3, mp_buttonClose})
        row->addWidget(widget);
    return mp_frameBottom;
}

// Sets the texts that do not depend on a message. Add to contacts, View business cards, Reply and
// Forward get no text here because they show an icon; CreateActions gives them tooltips.
void CMEV::SetTexts()
{
    mp_buttonHelp->setText(buttonText("Help"));
    mp_buttonDelete->setText(buttonText("Delete"));
    mp_buttonClose->setText(buttonText("Close"));
    mp_buttonClose->setToolTip(buttonText("Close"));
    mp_buttonNext->setText(buttonText("Next slide"));
    mp_buttonPrevious->setText(buttonText("Previous slide"));
    mp_buttonPlay->setText(buttonText("Play"));
    mp_buttonStop->setText(buttonText("Stop"));
    mp_buttonPrint->setText(buttonText("Print"));
    const auto label = [](const char* text) {
        return QCoreApplication::translate("Label text", text);
    };
    m_from.caption->setText(label("From:"));
    m_to.caption->setText(label("To:"));
    m_cc.caption->setText(label("Cc:"));
    mp_labelTimeText->setText(label("Time:"));
    mp_labelSubjectText->setText(label("Subject:"));
}

// Bundles a button with its optional shortcut, tooltips and handler, so that one call can later
// show, hide or enable them together. An empty key means no shortcut, and an empty disconnectedTip
// means no tooltip for a missing phone; such an action should not be passed to RefreshPhoneAction,
// which selects that tooltip when the phone is null.
CActionContainer* CMEV::CreateAction(QPushButton* button, const QKeySequence& key,
                                     const QString& primaryTip, const QString& disconnectedTip,
                                     void (CMEV::*slot)())
{
    auto* action = new CActionContainer(this);
    action->SetButton(button, kPrimary);
    // The shortcut belongs to this window and works wherever the focus is inside it.
    if (!key.isEmpty())
        action->SetShortcut(new QShortcut(key, this, nullptr, nullptr, Qt::WindowShortcut),
                            kPrimary);
    action->AddToolTip(primaryTip, kPrimary);
    if (!disconnectedTip.isEmpty())
        action->AddToolTip(disconnectedTip, kDisconnected);
    action->SetToolTip(kPrimary, kAll);
    // A null slot leaves the activation unconnected here; CreateContentView hands those actions to
    // the view.
    if (slot)
        connect(action, &CActionContainer::Activated, this, slot);
    return action;
}

void CMEV::CreateActions()
{
    // F1 is connected on its own, and the Help action below gets an empty key. Giving that action
    // F1 as well would make the shortcut ambiguous, and Qt would then not emit activated for it.
    mp_helpShortcut = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(mp_helpShortcut, &QShortcut::activated, this, &CMEV::ActivateAction_Help);

    mp_actionHelp =
        CreateAction(mp_buttonHelp, {}, tooltipText("Open help"), {}, &CMEV::ActivateAction_Help);
    mp_actionPrint = CreateAction(mp_buttonPrint, QKeySequence::Print, buttonText("Print"), {},
                                  &CMEV::ActivateAction_Print);
    // The button shows only an icon, so a screen reader needs this name. Forward gets one for the
    // same reason.
    mp_buttonReply->setAccessibleName(tooltipText("Reply to"));
    mp_actionReply = CreateAction(
        mp_buttonReply, QKeySequence(QStringLiteral("Ctrl+R")), tooltipText("Reply to"),
        tooltipText("Reply to (your device needs to be connected)"), &CMEV::ActivateAction_Reply);
    mp_buttonForward->setAccessibleName(tooltipText("Forward"));
    mp_actionForward = CreateAction(
        mp_buttonForward, QKeySequence(QStringLiteral("Ctrl+F")), buttonText("Forward"),
        tooltipText("Forward (your device needs to be connected)"), &CMEV::ActivateAction_Forward);
    mp_actionDelete = CreateAction(mp_buttonDelete, QKeySequence::Delete, buttonText("Delete"),
                                   tooltipText("Delete (your device needs to be connected)"),
                                   &CMEV::ActivateAction_Delete);
    mp_actionDelete->SetWidget(mp_line3, kPrimary);

    // These are driven by the content view.
    mp_actionAddToContacts =
        CreateAction(mp_buttonAddToContacts, {}, tooltipText("Add to contacts"),
                     tooltipText("Add to contacts (your device needs to be connected)"), nullptr);
    // The same separator is registered with View business cards below. A message uses at most one
    // of the two: a business card takes Add to contacts, a multimedia message takes View business
    // cards.
    mp_actionAddToContacts->SetWidget(mp_line1, kPrimary);
    mp_actionAttachments =
        CreateAction(mp_buttonAttachments, {}, tooltipText("View business cards"), {}, nullptr);
    mp_actionAttachments->SetWidget(mp_line1, kPrimary);
    mp_actionPlay = CreateAction(mp_buttonPlay, {}, buttonText("Play"), {}, nullptr);
    mp_actionStop = CreateAction(mp_buttonStop, {}, buttonText("Stop"), {}, nullptr);
    mp_actionPrevious = CreateAction(mp_buttonPrevious, QKeySequence(Qt::Key_PageUp),
                                     tooltipText("Previous slide"), {}, nullptr);
    mp_actionNext = CreateAction(mp_buttonNext, QKeySequence(Qt::Key_PageDown),
                                 tooltipText("Next slide"), {}, nullptr);
    for (CActionContainer* action : {mp_actionAddToContacts, mp_actionAttachments, mp_actionPlay,
                                     mp_actionStop, mp_actionPrevious, mp_actionNext}) {
        // The starting state until a content view takes charge. A text message's view is given
        // none of these six, so they stay hidden and disabled for it.
        action->SetVisible(false);
        action->SetEnabled(false);
    }
    // With no message yet, Reply and Forward start hidden; SetMessage repeats this once the type
    // is known.
    RefreshPhoneActions();
}

bool CMEV::SetPhone(CPhoneDevice* phone)
{
    // The name of the phone is read below, so a null phone must not get past this call.
    // PhoneChanged, which can have no phone to pass on, calls the base version directly.
    if (!AMessageDialog::SetPhone(phone))
        return false;
    // A single arg call fills both markers in one pass, so a percent marker inside either text
    // stays literal. The phone commands and the content view are not touched here: SetMessage
    // reads phone() for both, so the phone should be set first.
    setWindowTitle(QCoreApplication::translate("Header text", "%1 - Message Viewer - %2")
                       .arg(ApplicationName(), phone->GetName()));
    return true;
}

// Replaces the shown message in a fixed order: the view and the header connection let go of the
// old message, the base takes the new one, and only then is the old one retired. Returns false if
// the base refuses the message; the old view is gone by then and no new one is made.
bool CMEV::SetMessage(AMessage* message)
{
    // A second message is the one shown, updated on the phone.
    AMessage* previous = GetMessage();
    dropContentView();
    if (previous)
        disconnect(previous, &AMessage::Changed_Content, this, &CMEV::FillHeader);
    const bool shown = AMessageDialog::SetMessage(message);
    // Runs even when the new message was refused, and must come after the steps above that still
    // use the old message.
    retireMessage(previous);
    if (!shown)
        return false;
    // The contacts may be read after the message, as when Palisade starts to show it: the sender's
    // and recipients' names follow them.
    connect(GetMessage(), &AMessage::Changed_Content, this, &CMEV::FillHeader,
            Qt::UniqueConnection);
    FillHeader();
    // Relies on mp_contentView being null, which dropContentView ensured; a type without a view
    // leaves it null.
    CreateContentView();
    RefreshPhoneActions();
    return true;
}

void CMEV::dropContentView()
{
    if (!mp_contentView)
        return;
    // At once, while the message that its slides show is still there.
    mp_widgetContent->layout()->removeWidget(mp_contentView);
    // The member becomes null before the view's destructor runs, so code reached during the
    // deletion, such as moveEvent or Refresh_TabOrder, finds no view instead of a half-destroyed
    // one.
    delete std::exchange(mp_contentView, nullptr);
}

void CMEV::FillLine(const HeaderLine& line, const QString& text, const QPixmap& thumbnail)
{
    // An empty text hides the whole line, so a message without Cc recipients shows neither the
    // caption nor a gap for the value.
    const bool shown = !text.isEmpty();
    line.caption->setVisible(shown);
    line.value->setVisible(shown);
    line.value->setText(text);
    line.thumbnail->setVisible(shown && !thumbnail.isNull());
    // An empty pixmap clears the picture of an earlier fill, since the header is refilled whenever
    // the message's content changes.
    line.thumbnail->setPixmap(thumbnail.isNull() ? QPixmap() : fittedThumbnail(thumbnail));
}

void CMEV::FillHeader()
{
    // Needs a message: SetMessage calls this only after the base has accepted one, and the signal
    // comes from that message.
    const AMessage* message = GetMessage();
    FillLine(m_from, message->GetSenderName(), message->GetSenderThumbnail());
    // The line itself shows the sender's name, so the number is offered as a tooltip.
    m_from.value->setToolTip(corbane::plainToolTip(message->GetSender().GetNumber()));
    FillLine(m_to, message->GetRecipientsString(AMessage::ListTo),
             message->GetRecipientThumbnail(AMessage::ListTo));
    FillLine(m_cc, message->GetRecipientsString(AMessage::ListCc),
             message->GetRecipientThumbnail(AMessage::ListCc));
    mp_labelTime->setText(message->GetDateTimeString());
    const bool subject = message->HasSubject();
    mp_labelSubjectText->setVisible(subject);
    mp_labelSubject->setVisible(subject);
    // Cleared when there is no subject, so that the hidden label does not keep the previous one.
    mp_labelSubject->setText(subject ? message->GetSubject() : QString());
}

void CMEV::CreateContentView()
{
    const int type = GetMessage()->GetType();
    switch (type) {
    case AMessage::KindMultimedia: {
        mp_contentView = new CMEV_ContentViewMMS(context(), mp_widgetContent);
        // The position in this array is the kind passed to ConnectAction, so the order must match
        // ActionKind: attachments 0, play 1, stop 2, previous 3, next 4.
        CActionContainer* const ordered[] = {mp_actionAttachments, mp_actionPlay, mp_actionStop,
                                             mp_actionPrevious, mp_actionNext};
        for (int kind = 0; kind < int(std::size(ordered)); ++kind)
            mp_contentView->ConnectAction(ordered[kind], kind);
        break;
    }
    case AMessage::KindBusinessCard:
        mp_contentView = new CMEV_ContentViewSBC(context(), mp_widgetContent);
        // This constant is 0, the same number as ActionAttachments. A kind has a meaning only
        // together with the view that receives it.
        mp_contentView->ConnectAction(mp_actionAddToContacts,
                                      AMEV_ContentView::ActionAddToContacts);
        break;
    case AMessage::KindText:
        mp_contentView = new CMEV_ContentViewSMS(context(), mp_widgetContent);
        break;
    default:
        break;
    }
    // Comes before the return below, so the slide buttons are also hidden for a type that has no
    // view.
    mp_frameActionButtons->setVisible(type == AMessage::KindMultimedia);
    if (!mp_contentView)
        return;

    mp_widgetContent->layout()->addWidget(mp_contentView);
    // The actions are connected before this call and the signals after it, so a signal that the
    // view emits while initializing does not reach the dialog. The connections end with the view,
    // so dropContentView need not undo them.
    mp_contentView->Initialize(phone(), GetMessage());
    connect(mp_contentView, &AMEV_ContentView::Refresh_TabOrder, this, &CMEV::Refresh_TabOrder);
    connect(mp_contentView, &AMEV_ContentView::SaveAttachments, this,
            &AMessageDialog::SaveAttachments);
    connect(mp_contentView, &AMEV_ContentView::SaveAttachment, this,
            &AMessageDialog::SaveAttachment);
    connect(mp_contentView, &AMEV_ContentView::SaveBusinessCardToContacts, this,
            &AMessageDialog::SaveBusinessCardToContacts);
}

// Hidden and unavailable are different states. A hidden action is also disabled; a shown one
// without a phone stays visible but disabled, with a tooltip saying that the device must be
// connected.
void CMEV::RefreshPhoneAction(CActionContainer* action, bool hidden)
{
    if (hidden) {
        action->SetVisible(false);
        action->SetEnabled(false);
        return;
    }
    action->SetVisible(true);
    action->SetEnabled(phone() != nullptr);
    action->SetToolTip(phone() ? kPrimary : kDisconnected, kAll);
}

void CMEV::RefreshPhoneActions()
{
    const AMessage* message = GetMessage();
    // For a text message in a normal viewer this is false and both commands are shown. A business
    // card hides them but keeps Delete, which depends on m_readOnly alone.
    const bool noReply = m_readOnly || !message || message->GetType() == AMessage::KindBusinessCard;
    RefreshPhoneAction(mp_actionReply, noReply);
    RefreshPhoneAction(mp_actionForward, noReply);
    RefreshPhoneAction(mp_actionDelete, m_readOnly);
}

void CMEV::activateDialog()
{
    activateWindow();
}

void CMEV::PhoneChanged(CPhoneDevice* ap_phone)
{
    // A reply or a forward would otherwise be written on another phone than the message's own.
    ap_phone = ownPhoneOrNone(ap_phone);
    if (ap_phone == phone())
        return;
    // The base version is called because this class's SetPhone reads the phone's name; the title
    // therefore stays as it was when the phone goes away.
    AMessageDialog::SetPhone(ap_phone);
    RefreshPhoneActions();
}

void CMEV::ActivateAction_Help()
{
    CCorbane::showHelp(this, kHelpTopic);
}

void CMEV::ActivateAction_Print()
{
    // The window stays open, unlike with Reply and Forward.
    emit Print(this, GetMessage());
}

void CMEV::ActivateAction_Reply()
{
    // The phone and message are read after close(), so closing must neither destroy the dialog at
    // once nor clear what it holds.
    close();
    emit ReplyTo(phone(), GetMessage());
}

void CMEV::ActivateAction_Forward()
{
    close();
    emit Forward(phone(), GetMessage());
}

void CMEV::ActivateAction_Delete()
{
    // The deletion goes to the message this one was taken from, not to the one being shown.
    // Without such a source no question is asked and nothing happens.
    AMessage* listed = source();
    if (!listed)
        return;
    const auto answer = CCommonMessageBox::question(
        this,
        QCoreApplication::translate("Header text", "%1 - Message Viewer").arg(ApplicationName()),
        QCoreApplication::translate(
            "Error message", "Are you sure you want to permanently delete the viewed message?"),
        CCommonMessageBox::Yes | CCommonMessageBox::No, CCommonMessageBox::Yes);
    // Anything but Yes keeps both the message and the window.
    if (answer != CCommonMessageBox::Yes)
        return;
    close();
    listed->RequestDelete();
}

void CMEV::Refresh_TabOrder()
{
    QList<QWidget*> widgets;
    if (mp_contentView)
        mp_contentView->GetTabOrderWidgets(widgets);
    // Three widgets A, B and C give the calls A to B and B to C, and the step below joins C to
    // Play. With no widget or just one the loop does nothing.
    for (int index = 1; index < widgets.size(); ++index)
        setTabOrder(widgets.at(index - 1), widgets.at(index));
    if (!widgets.isEmpty())
        setTabOrder(widgets.last(), mp_buttonPlay);
    // All twelve buttons are chained again after the view's widgets, hidden ones included; Qt
    // skips those when the user presses Tab.
    QWidget* const fixed[] = {mp_buttonPlay,        mp_buttonStop,   mp_buttonPrevious,
                              mp_buttonNext,        mp_buttonHelp,   mp_buttonAddToContacts,
                              mp_buttonAttachments, mp_buttonPrint,  mp_buttonReply,
                              mp_buttonForward,     mp_buttonDelete, mp_buttonClose};
    for (std::size_t index = 1; index < std::size(fixed); ++index)
        setTabOrder(fixed[index - 1], fixed[index]);
}

// The reason is ignored. Closing is marked before the widget closes, and Close is emitted last, so
// listeners are told after the close attempt; the result is true in every case.
bool CMEV::CloseDialog(int)
{
    setClosing();
    QWidget::close();
    emit Close(this);
    return true;
}

void CMEV::moveEvent(QMoveEvent* event)
{
    // The cast gives null for another kind of view and for no view at all. The video surface lies
    // over the slide item and has to be realigned when the window moves.
    if (auto* multimedia = qobject_cast<CMEV_ContentViewMMS*>(mp_contentView))
        multimedia->GetPlayer()->RefreshVideoWindow();
    AMessageDialog::moveEvent(event);
}
