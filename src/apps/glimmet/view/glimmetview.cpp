/*
 * Drives the main window as a state machine around one attached phone. A phone change leads
 * through a posted Recount to a count request; the answer comes back through OnNotice to OnCounts,
 * which makes the view idle and may start a transfer. The end of a transfer leads back to Recount,
 * so the numbers on show come from the phone again. SetState is the one place that changes
 * m_nState, and it redraws the panel and the buttons from that state and the counts. Work that
 * must not run inside the current handler goes through Post, so posted methods check the state
 * again when they run.
 */
#include "glimmet/view/glimmetview.h"

#include "glimmet/document/glimmetdoc.h"
#include "glimmet/files/mediakinds.h"
#include "glimmet/frame/kavrelprogressctrl.h"
#include "glimmet/panels/commandbuttons.h"
#include "glimmet/record/wizardsettingshandler.h"
#include "glimmet/services/appservices.h"
#include "glimmet/services/skins.h"
#include "glimmet/settings/xmlsettingshandler.h"
#include "glimmet/transfer/mireldawrapper.h"
#include "glimmet/viewers/viewer.h"
#include "glimmet/wizard/wizarddlg.h"
#include "ostrel/controls/commonbuttonctrl.h"
#include "ostrel/controls/staticctrl.h"
#include "ostrel/dialogs/commonmessagebox.h"
#include "ostrel/dialogs/dialogbuilder.h"
#include "ostrel/skin/placement.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace glimmet {

namespace {

using namespace ostrel;

// Ids of the forms in the language module. The main form is loaded once into m_form; the other
// four take turns in m_pPanelLoader, inside the area of kPanelPlaceholder.
constexpr std::uint32_t kMainForm = 137;
constexpr std::uint32_t kNoPhonePanel = 150;
constexpr std::uint32_t kBusyPanel = 168;
constexpr std::uint32_t kIdlePanel = 148;
constexpr std::uint32_t kTransferPanel = 149;
constexpr int kPanelPlaceholder = 1034;
constexpr int kProgressPlaceholder = 1057;
constexpr int kFormTitle = 130;
constexpr int kFormPicture = 1002;

// One id serves both as the control in the main form and as the command that OnCommand switches
// on, so a button needs no further mapping.
constexpr int kTransfer = 131;
constexpr int kClose = 132;
constexpr int kHelp = 133;
constexpr int kSettings = 134;
constexpr int kSelectPhone = 135;

constexpr int kTitle = 164;
constexpr int kHelpTopic = 3900;
constexpr int kLineIndent = 8;
constexpr int kButtonGap = 3;
constexpr int kHelpLeft = 15;
constexpr int kCloseRightMargin = 13;
// Screens at or above this logical DPI get the lower progress bar positions in PlaceProgress.
constexpr int kDpiLarge = 120;

// The caption is a text id and both icons are picture ids. An entry that repeats its icon, as
// Close and Help do, keeps the same picture when the button is disabled.
struct ButtonLook
{
    int id;
    std::uint32_t caption;
    std::uint32_t icon;
    std::uint32_t disabledIcon;
};

constexpr ButtonLook kButtonLooks[] = {
    {kTransfer, 3, 8011, 8012}, {kClose, 5, 8001, 8001},       {kHelp, 4, 8002, 8002},
    {kSettings, 7, 8003, 8004}, {kSelectPhone, 6, 8009, 8010},
};

// Texts.
constexpr std::uint32_t kTextCancel = 10;
constexpr std::uint32_t kTextClose = 5;
constexpr std::uint32_t kTextImages = 17;
constexpr std::uint32_t kTextVideos = 18;
constexpr std::uint32_t kTextCopying = 20;
constexpr std::uint32_t kTextLastTransfer = 21;
constexpr std::uint32_t kTextErased = 27;
constexpr std::uint32_t kTextKept = 28;
constexpr std::uint32_t kTextFolderViewer = 49;
constexpr std::uint32_t kTextNoTransfer = 59;
constexpr std::uint32_t kTextTransferFailed = 60;
constexpr std::uint32_t kTextEraseQuestion = 61;
constexpr std::uint32_t kTextPanelTitle = 62;
constexpr std::uint32_t kTextOutOfMemory = 63;
constexpr std::uint32_t kTextPcFileDenied = 67;
constexpr std::uint32_t kTextFolderFailed = 68;
constexpr std::uint32_t kTextAccessDenied = 70;
constexpr std::uint32_t kTextRefused = 169;
constexpr std::uint32_t kTextRefusedErase = 170;
constexpr std::uint32_t kTextNothingNew = 501;
constexpr std::uint32_t kTextOneImage = 537;
constexpr std::uint32_t kTextOneVideo = 538;
constexpr std::uint32_t kTextSearching = 539;
constexpr std::uint32_t kTextNoImages = 551;
constexpr std::uint32_t kTextNoVideos = 552;
constexpr std::uint32_t kTextViewerMissing = 555;
constexpr std::uint32_t kTextOfferSettings = 556;
constexpr std::uint32_t kTextOrNone = 557;
constexpr std::uint32_t kTextViewerFailed = 558;
constexpr std::uint32_t kTextBusyTitle = 559;
constexpr std::uint32_t kTextBusy = 560;

// Zero and one have whole sentences of their own; other counts are put into the text's
// placeholder. So 0 gives the "none" text, 1 the "one" text, and 7 the "many" text with 7 filled
// in.
QString countLine(int count, std::uint32_t none, std::uint32_t one, std::uint32_t many)
{
    if (count == 0)
        return text(none);
    if (count == 1)
        return text(one);
    return text(many).arg(count);
}

} // namespace

// autoStore only sets m_bAutoStart. Nothing is copied until OnCounts finds stored settings and new
// files of a selected kind, and that first answer uses the flag up.
CGlimmetView::CGlimmetView(CGlimmetDoc& document, bool autoStore, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_bAutoStart(autoStore)
{
    InitialUpdate();
}

CGlimmetView::~CGlimmetView()
{
    // The two states with work under way end differently: a transfer can be cancelled, a count can
    // only be stopped. EndCheck also takes back the wait cursor, which belongs to the whole
    // application and would outlive the view.
    if (m_nState == MAIN_STATE_TRANSFERRING)
        CancelOperation();
    else if (m_nState == MAIN_STATE_IDLE_NOT_INITIATED)
        EndCheck();
}

void CGlimmetView::InitialUpdate()
{
    IAppServices* services = appServices();
    const ostrel::ModuleHandle forms = services->Language();
    if (services->IsRightToLeft())
        setLayoutDirection(Qt::RightToLeft);
    // Without a language module or a main form the view keeps its default size. The form's size is
    // in dialog units and must be turned into pixels; LayOutButtons later measures from this
    // width.
    if (const auto form = forms ? forms->dialog(kMainForm) : std::nullopt)
        setFixedSize(platform::dialogUnitsToPixels(form->size));
    m_form.ShowPanel(this, forms, kMainForm, CPanelLoader::kNoPlaceholder, false);
    for (const ButtonLook& look : kButtonLooks) {
        // A control that could not be skinned gives nothing to keep. The wrappers that were made
        // are owned by m_buttons and live as long as the view.
        if (auto skinned = skinCommonButton(m_form.Control(look.id), look.icon, look.disabledIcon,
                                            text(look.caption)))
            m_buttons.push_back(std::move(skinned));
    }
    if (QWidget* title = m_form.Control(kFormTitle)) {
        static_cast<QLabel*>(title)->clear();
        ostrel::placeChild(title, QRect(QPoint(kLineIndent, kLineIndent), title->size()));
    }
    ApplySkins(services->Skins());
    m_pProgress = new CKavrelProgressCtrl(this);
    m_pProgress->setTextVisible(false);
    // The bar takes its left edge and size from the hidden placeholder. PlaceProgress later
    // changes only its height on the form.
    if (QWidget* placeholder = m_form.Control(kProgressPlaceholder)) {
        ostrel::placeChild(m_pProgress, ostrel::childGeometry(placeholder));
        placeholder->hide();
    }
    m_pProgress->hide();
    LayOutButtons();
    services->SetHelpTopic(kHelpTopic);

    // The settings must exist before the first SetState below, because the panel for no phone
    // reads the last transfer from them.
    m_pSettings =
        std::make_unique<CWizardSettingsHandler>(services->Settings(), text(kTextFolderViewer));
    m_document.CreateWorker();
    if (CMireldaWrapper* worker = m_document.Worker())
        connect(worker, &CMireldaWrapper::posted, this, &CGlimmetView::OnNotice);
    // Queued, so a phone change is handled from the event loop and not inside the document's call.
    // A change raised during this setup is handled after the view is complete.
    connect(&m_document, &CGlimmetDoc::phoneChanged, this, &CGlimmetView::OnPhoneChanged,
            Qt::QueuedConnection);
    // m_nState starts at -1, which is no State value, so this call is not taken for an unchanged
    // state and the first panel is really shown.
    SetState(MAIN_STATE_NO_PHONE);
    UpdateButtons();
    m_pSettings->DropUnavailableViewers();
}

void CGlimmetView::ApplySkins(CSkins& skins)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ostrel::colorFromColorRef(skins.m_clrBackground));
    colours.setColor(QPalette::WindowText, ostrel::colorFromColorRef(skins.m_clrText));
    setPalette(colours);
    setAutoFillBackground(true);

    // The application loads only the skins that several windows share; this one is the view's.
    skins.m_picture.Load();
    auto* picture = qobject_cast<QLabel*>(m_form.Control(kFormPicture));
    m_picture = std::make_unique<ostrel::CZeltStaticCtrl>();
    // If the form has no such label, or it cannot be taken over, the wrapper is dropped and the
    // view goes without its picture.
    if (picture && m_picture->SubclassWindow(picture))
        m_picture->SetSkin(&skins.m_picture);
    else
        m_picture.reset();
}

// All buttons take the width of the Transfer button. With a width of 80 the row starts at x 15,
// 98, 181 and 264, and in a view 500 wide Close stands at 500 - 13 - 80 = 407. A button missing
// from the form leaves no hole, since x moves on only for those found.
void CGlimmetView::LayOutButtons()
{
    QWidget* transfer = m_form.Control(kTransfer);
    if (!transfer)
        return;
    const int width = transfer->width();
    int x = kHelpLeft;
    for (int id : {kHelp, kSettings, kSelectPhone, kTransfer}) {
        if (QWidget* button = m_form.Control(id)) {
            ostrel::placeChild(button, QRect(x, button->y(), width, button->height()));
            x += width + kButtonGap;
        }
    }
    if (QWidget* close = m_form.Control(kClose))
        ostrel::placeChild(close, QRect(this->width() - kCloseRightMargin - width, close->y(),
                                        width, close->height()));
}

bool CGlimmetView::event(QEvent* event)
{
    if (const std::optional<int> command = commandOf(event)) {
        OnCommand(*command);
        return true;
    }
    return QWidget::event(event);
}

void CGlimmetView::OnCommand(int id)
{
    // The enabled state of the button is the gate for commands from a click or a caller. Direct
    // and posted calls to the handlers do not pass here, so OnTransferButton and OnSettingsButton
    // have checks of their own.
    if (!IsCommandEnabled(id))
        return;
    switch (id) {
    case kTransfer:
        OnTransferButton();
        break;
    case kClose:
        OnCloseButton();
        break;
    case kHelp:
        OnHelpButton();
        break;
    case kSettings:
        OnSettingsButton();
        break;
    case kSelectPhone:
        OnSelectPhoneButton();
        break;
    default:
        break;
    }
}

// An id that the form does not contain counts as disabled, so OnCommand ignores it.
bool CGlimmetView::IsCommandEnabled(int id) const
{
    const QWidget* button = m_form.Control(id);
    return button && button->isEnabled();
}

// The method runs on a later turn of the event loop, even when posted from the view's own thread.
// The state may have changed by then, and Qt drops the call if the view is destroyed first.
void CGlimmetView::Post(void (CGlimmetView::*method)())
{
    QMetaObject::invokeMethod(this, method, Qt::QueuedConnection);
}

// States and panels.

void CGlimmetView::SetState(int state)
{
    // Nothing is redrawn for an unchanged state. A handler that changes only counts or settings
    // must call ShowPanel and UpdateButtons itself, as OnCounts does.
    if (state == m_nState)
        return;
    m_nState = state;
    ShowPanel();
    UpdateButtons();
}

void CGlimmetView::ShowPanel()
{
    PlaceProgress();
    // Override cursors are stacked. Taking one off here before the checking state sets its own
    // keeps repeated calls from piling up wait cursors, and leaving that state removes the last
    // one. With none set the call does nothing.
    QApplication::restoreOverrideCursor();
    switch (m_nState) {
    case MAIN_STATE_NO_PHONE:
        ShowNoPhonePanel();
        break;
    case MAIN_STATE_PHONE_BUSY:
        ShowBusyPanel();
        break;
    case MAIN_STATE_IDLE_NOT_INITIATED:
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ShowIdlePanel(true);
        break;
    case MAIN_STATE_IDLE:
        ShowIdlePanel(false);
        break;
    case MAIN_STATE_TRANSFERRING:
        ShowTransferPanel();
        break;
    // MAIN_STATE_CANCELLING lands here: the transfer panel stays on show, with the progress bar
    // hidden, until the next state replaces it.
    default:
        break;
    }
    // The panel's area is kept in left-to-right coordinates, so it is mirrored for a right-to-left
    // layout before that part is repainted.
    update(QStyle::visualRect(layoutDirection(), rect(), m_pPanelLoader->Area()));
}

// Each call sets the bar back to zero and shows it only while counting or transferring. At 96 DPI
// it stands at y 252 for a count and 296 for a transfer; from 120 DPI on, at 310 and 360.
void CGlimmetView::PlaceProgress()
{
    m_pProgress->setValue(0);
    const bool shown =
        m_nState == MAIN_STATE_IDLE_NOT_INITIATED || m_nState == MAIN_STATE_TRANSFERRING;
    if (!shown) {
        m_pProgress->hide();
        return;
    }
    const bool large = screen() && screen()->logicalDotsPerInch() >= kDpiLarge;
    const int y =
        m_nState == MAIN_STATE_IDLE_NOT_INITIATED ? (large ? 310 : 252) : (large ? 360 : 296);
    ostrel::placeChild(
        m_pProgress, QRect(QPoint(ostrel::childGeometry(m_pProgress).x(), y), m_pProgress->size()));
    m_pProgress->show();
    m_pProgress->raise();
}

// Plain text keeps a folder or file name with characters such as < or & from being read as markup.
// An id that the current panel lacks is passed over.
void CGlimmetView::SetLine(int id, const QString& line)
{
    if (auto* label = qobject_cast<QLabel*>(m_pPanelLoader->Control(id))) {
        label->setTextFormat(Qt::PlainText);
        label->setText(line);
    }
}

// Puts the lines one below the other; each pair holds a control id and the gap above it. With the
// area's top at 100 and a title 20 high, the title goes to y 108, and a next line with gap 8 goes
// to 136. Call it after the texts are set, because heights follow from them.
void CGlimmetView::StackLines(const std::vector<std::pair<int, int>>& linesAndGaps)
{
    const QRect area = m_pPanelLoader->Area();
    int y = area.top() + kLineIndent;
    for (const auto& [id, gap] : linesAndGaps) {
        auto* label = qobject_cast<QLabel*>(m_pPanelLoader->Control(id));
        if (!label)
            continue;
        const bool title = id == kTitle;
        label->setFont(appServices()->GetFont(title ? kFontTitle : kFontNormal));
        if (title)
            SetTextColour(label, appServices()->Skins().m_clrTitle);
        label->setWordWrap(!title);
        const int width = area.width() - 2 * kLineIndent;
        // Font and word wrap are set before this, as the wrapped height depends on both. An empty
        // line still takes the height of one text line, so the lines below it keep their places.
        const int height =
            label->text().isEmpty() ? label->fontMetrics().height() : label->heightForWidth(width);
        y += gap;
        ostrel::placeChild(label, QRect(area.left() + kLineIndent, y, width,
                                        std::max(height, label->fontMetrics().height())));
        y += label->height();
    }
}

void CGlimmetView::SetTextColour(QWidget* label, ostrel::COLORREF colour)
{
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, ostrel::colorFromColorRef(colour));
    label->setPalette(colours);
}

// known tells the caller whether a date was found. The lines about the folder and the erasing make
// sense only then, and callers leave them empty otherwise.
QString CGlimmetView::LastTransferLine(bool& known) const
{
    QString date;
    known = m_pSettings->GetLatestBackupText(date);
    return known ? text(kTextLastTransfer).arg(date) : text(kTextNoTransfer);
}

void CGlimmetView::ShowNoPhonePanel()
{
    m_pPanelLoader->ShowPanel(this, appServices()->Language(), kNoPhonePanel, kPanelPlaceholder,
                              true);
    // With no phone attached, the phone of the last recorded transfer is shown instead. This loads
    // its settings into the shared m_pSettings, so an attached phone's settings must be loaded
    // again by serial, which Recount does.
    QString previousPhone;
    bool loaded = false;
    if (appServices()->Settings().GetPreviousPhone(previousPhone))
        loaded = m_pSettings->Load(previousPhone);
    bool known = false;
    SetLine(kTitle, text(kTextPanelTitle));
    SetLine(1098, loaded ? LastTransferLine(known) : text(kTextNoTransfer));
    SetLine(1099, known ? m_pSettings->GetPrevious() : QString());
    SetLine(1100,
            known ? text(m_pSettings->GetPreviousErase() ? kTextErased : kTextKept) : QString());
    StackLines({{kTitle, 0}, {1098, 4}, {1099, 6}, {1100, 8}});
}

void CGlimmetView::ShowBusyPanel()
{
    m_pPanelLoader->ShowPanel(this, appServices()->Language(), kBusyPanel, kPanelPlaceholder, true);
    SetLine(kTitle, text(kTextBusyTitle));
    SetLine(1134, text(kTextBusy));
    StackLines({{kTitle, 0}, {1134, 8}});
}

QString CGlimmetView::ImagesLine() const
{
    // A phone that could not be read has no count to show; it must not look empty.
    if (m_bCountFailed)
        return {};
    // With nothing new at all, this one line speaks for both kinds and VideosLine stays empty.
    // With 3 images and 0 videos, both lines appear: the count of 3 here and the "no videos" text
    // there.
    if (m_nNewImages == 0 && m_nNewVideos == 0)
        return text(kTextNothingNew);
    return countLine(m_nNewImages, kTextNoImages, kTextOneImage, kTextImages);
}

QString CGlimmetView::VideosLine() const
{
    if (m_bCountFailed || (m_nNewImages == 0 && m_nNewVideos == 0))
        return {};
    return countLine(m_nNewVideos, kTextNoVideos, kTextOneVideo, kTextVideos);
}

void CGlimmetView::ShowIdlePanel(bool checking)
{
    m_pPanelLoader->ShowPanel(this, appServices()->Language(), kIdlePanel, kPanelPlaceholder, true);
    SetLine(kTitle, text(kTextPanelTitle));
    // While the count runs, the numbers from the last count may be out of date, so only the
    // searching text is shown.
    if (checking) {
        SetLine(1041, text(kTextSearching));
    } else {
        bool known = false;
        const QString last = m_bSettingsLoaded ? LastTransferLine(known) : text(kTextNoTransfer);
        SetLine(1041, last);
        SetLine(1059, known ? m_pSettings->GetPrevious() : QString());
        SetLine(1090, known ? text(m_pSettings->GetPreviousErase() ? kTextErased : kTextKept)
                            : QString());
        // Drawing the panel also sets the value that RecordPreviousTransfer stores. OnCounts draws
        // before it records, so a record made there repeats the erase answer already held in the
        // settings.
        if (known)
            m_bEraseConfirmed = m_pSettings->GetPreviousErase();
        SetLine(1035, ImagesLine());
        SetLine(1036, VideosLine());
    }
    StackLines({{kTitle, 0}, {1041, 8}, {1059, 4}, {1090, 4}, {1035, 16}, {1036, 4}});
}

void CGlimmetView::ShowTransferPanel()
{
    m_pPanelLoader->ShowPanel(this, appServices()->Language(), kTransferPanel, kPanelPlaceholder,
                              true);
    SetLine(kTitle, text(kTextPanelTitle));
    SetLine(1035, ImagesLine());
    SetLine(1036, VideosLine());
    SetLine(1078, text(kTextCopying));
    StackLines({{kTitle, 0}, {1035, 8}, {1036, 4}, {1078, 16}});
}

// Only kinds chosen in the settings count. With images chosen, videos not, and 0 new images beside
// 5 new videos, there is nothing to transfer.
bool CGlimmetView::HasSelectedNewFiles() const
{
    return (m_pSettings->GetImages() && m_nNewImages > 0)
           || (m_pSettings->GetVideos() && m_nNewVideos > 0);
}

void CGlimmetView::UpdateButtons()
{
    const int state = m_nState;
    const bool idle = state == MAIN_STATE_IDLE;
    const bool working = state == MAIN_STATE_TRANSFERRING || state == MAIN_STATE_CANCELLING;
    // Transfer needs an idle phone, loaded settings and new files of a chosen kind, so it must be
    // worked out again when one of these changes. Close stays enabled in each state, since it is
    // also the way to cancel.
    const std::pair<int, bool> enabled[] = {
        {kHelp, !working},
        {kSettings, idle},
        {kSelectPhone, state == MAIN_STATE_NO_PHONE || idle},
        {kClose, true},
        {kTransfer, idle && m_bSettingsLoaded && HasSelectedNewFiles()},
    };
    for (const auto& [id, on] : enabled) {
        if (QWidget* button = m_form.Control(id)) {
            button->setEnabled(on);
            button->update();
        }
    }
    if (idle)
        if (QWidget* select = m_form.Control(kSelectPhone))
            select->setFocus();
    // The caption follows what OnCloseButton will do: only during a transfer does the button
    // cancel. While cancelling it reads Close again, and pressing it then closes the window.
    setButtonCaption(m_form.Control(kClose),
                     text(state == MAIN_STATE_TRANSFERRING ? kTextCancel : kTextClose));
}

// Counting and transferring.

void CGlimmetView::Recount()
{
    // A posted recount can arrive after the phone has gone, become busy or begun a transfer, or
    // after Close was chosen. It then asks for nothing.
    const bool counts = !m_bClosing
                        && (m_nState == MAIN_STATE_IDLE_NOT_INITIATED || m_nState == MAIN_STATE_IDLE
                            || m_nState == MAIN_STATE_CANCELLING);
    if (counts) {
        m_bCountFailed = false;
        m_bSettingsAfterCount = false;
        SetState(MAIN_STATE_IDLE_NOT_INITIATED);
        // Draws the searching panel at once. A plain update would wait for the event loop, and the
        // steps below can open a message box first.
        repaint();
        const bool requested = m_document.RequestCount(m_nNewImages, m_nNewVideos);
        m_bSettingsLoaded = m_pSettings->Load(m_strPhoneSerial);
        // Stored settings lead to the viewer check or the automatic start. Without them the wizard
        // is due, unless it is already open or the user is still choosing a phone.
        if (m_bSettingsLoaded || m_bWizardOpen || m_bSelectingPhone) {
            // Only a viewer that was chosen for the phone is asked about; a phone without stored
            // settings has the default one, which nobody chose.
            if (m_bSettingsLoaded && !HasAvailableViewer()) {
                // The question alone would not say which program is meant, nor why.
                const int answer =
                    ShowMessage(text(kTextViewerMissing) + u' ' + text(kTextOfferSettings)
                                    + u"\n\n"_qs + text(kTextOrNone),
                                ostrel::MB_OKCANCEL | ostrel::MB_ICONWARNING);
                if (answer == ostrel::IDOK) {
                    Post(&CGlimmetView::OnSettingsButton);
                } else {
                    // Viewer 0 means none, which HasAvailableViewer accepts. Saving it keeps the
                    // same question from coming back at the next recount.
                    m_pSettings->SetViewer(0);
                    m_pSettings->Save(m_strPhoneSerial);
                }
            } else if (m_bPhoneArrived && m_bSettingsLoaded && m_pSettings->GetAutoLaunch()) {
                // Tied to the phone's arrival, so a recount after a transfer or a failure does not
                // start another transfer by itself. OnCounts acts on the flag.
                m_bAutoStart = true;
            }
        } else if (requested) {
            m_bSettingsAfterCount = true;
        } else {
            // No count was requested, so no answer would come to open the wizard; it is posted
            // right away.
            Post(&CGlimmetView::OnSettingsButton);
        }
    }
    // Cleared also when nothing was counted, so an arrival is used by one recount only.
    m_bPhoneArrived = false;
}

void CGlimmetView::OpenSettingsAfterCount()
{
    if (!m_bSettingsAfterCount)
        return;
    // Cleared before posting, so the wizard is opened once whichever of OnCounts and OnCountFailed
    // gets here.
    m_bSettingsAfterCount = false;
    Post(&CGlimmetView::OnSettingsButton);
}

bool CGlimmetView::HasAvailableViewer() const
{
    const int viewer = m_pSettings->GetViewer();
    CViewer* shown = m_pSettings->GetViewerObject(viewer);
    return viewer == 0 || (shown && shown->IsAvailable());
}

// The meaning of w and l depends on the message: denied and erased for TransferDone, done and
// total for Progress, images and videos for Counts.
void CGlimmetView::OnNotice(const TransferNotice& notice)
{
    switch (notice.message) {
    case TransferMessage::TransferDone:
        OnTransferDone(notice.w != 0, notice.l != 0);
        break;
    case TransferMessage::OperationEnded:
        OnOperationEnded();
        break;
    case TransferMessage::Progress:
        OnProgress(notice.w, notice.l, notice.name);
        break;
    case TransferMessage::FolderFailed:
        OnFailure(kTextFolderFailed, true);
        break;
    case TransferMessage::FolderDenied:
        OnFailure(kTextAccessDenied, false);
        break;
    case TransferMessage::Counts:
        OnCounts(int(notice.w), int(notice.l));
        break;
    case TransferMessage::TransferError:
        OnFailure(kTextTransferFailed, false);
        break;
    case TransferMessage::ConnectionLost:
        TellTransferLost();
        break;
    case TransferMessage::PcFileDenied:
        OnFailure(kTextPcFileDenied, true);
        break;
    case TransferMessage::OutOfMemory:
        OnFailure(kTextOutOfMemory, false);
        break;
    case TransferMessage::PhoneBusy:
        SetState(MAIN_STATE_PHONE_BUSY);
        break;
    case TransferMessage::PhoneReady:
        // A recount that came while the phone was busy asked for nothing; ask again.
        if (m_nState == MAIN_STATE_PHONE_BUSY) {
            // The state must change before the recount runs, as Recount does nothing while the
            // phone is marked busy.
            SetState(MAIN_STATE_IDLE_NOT_INITIATED);
            Post(&CGlimmetView::Recount);
        }
        break;
    case TransferMessage::PhoneFileDenied:
        // Nothing is shown for a single file. OnTransferDone shows one message at the end if its
        // denied flag is set.
        break;
    case TransferMessage::CountFailed:
        OnCountFailed();
        break;
    }
}

void CGlimmetView::TellTransferLost()
{
    if (m_bLossTold)
        return;
    // Both the worker's ConnectionLost notice and OnPhoneChanged lead here. The flag is set before
    // the box opens, because the other call can arrive while the box waits. OnTransferButton
    // clears it for the next transfer.
    m_bLossTold = true;
    ShowMessage(text(kTextTransferFailed), ostrel::MB_OK | ostrel::MB_ICONERROR);
}

void CGlimmetView::OnFailure(std::uint32_t textId, bool withTarget)
{
    const QString message = withTarget ? text(textId).arg(m_pSettings->GetTarget()) : text(textId);
    ShowMessage(message, ostrel::MB_OK | ostrel::MB_ICONERROR);
    // Recount ignores a view that is still transferring, so it is made idle first. The counts from
    // the transfer's start are kept, which lets OnCounts record what was copied before the
    // failure.
    SetState(MAIN_STATE_IDLE);
    Post(&CGlimmetView::Recount);
}

void CGlimmetView::OnCounts(int images, int videos)
{
    m_nNewImages = images;
    m_nNewVideos = videos;
    QApplication::restoreOverrideCursor();
    SetState(MAIN_STATE_IDLE);
    // If the view was idle already, SetState did nothing, and the panel and the buttons would
    // still show the old counts.
    ShowPanel();
    UpdateButtons();
    if (m_nImagesAtStart > 0 || m_nVideosAtStart > 0) {
        // Reached when a transfer ended without OnTransferDone recording it. If it began with 10
        // images and 2 videos and the phone now reports 4 and 2, then 6 images and 0 videos are
        // recorded. The start counts are then zeroed, so the next count records nothing more.
        RecordPreviousTransfer(m_nImagesAtStart - images, m_nVideosAtStart - videos);
        m_nImagesAtStart = 0;
        m_nVideosAtStart = 0;
    }
    // An automatic start skips the erase question, while a start asked for in the wizard does not.
    // Both flags are cleared below even if no transfer began, so they cannot set one off at a
    // later count.
    const bool automatic = m_bAutoStart;
    if ((m_bAutoStart || m_bStartAfterCount) && m_bSettingsLoaded && HasSelectedNewFiles())
        OnTransferButton(automatic);
    m_bAutoStart = false;
    m_bStartAfterCount = false;
    OpenSettingsAfterCount();
}

void CGlimmetView::OnCountFailed()
{
    // No recount follows: a phone that cannot be read would ask again and again. Plugging the
    // phone in again, or choosing it, counts anew.
    m_nNewImages = 0;
    m_nNewVideos = 0;
    // Set before the panel is drawn, because ImagesLine and VideosLine read it to leave their
    // lines empty. The zero counts above keep Transfer disabled.
    m_bCountFailed = true;
    m_bAutoStart = false;
    m_bStartAfterCount = false;
    QApplication::restoreOverrideCursor();
    SetState(MAIN_STATE_IDLE);
    ShowPanel();
    UpdateButtons();
    ShowMessage(text(kTextTransferFailed), ostrel::MB_OK | ostrel::MB_ICONERROR);
    OpenSettingsAfterCount();
}

void CGlimmetView::OnTransferButton(bool automatic)
{
    // OnCounts and OnSettingsButton call this directly, without the check of the button's state.
    if (m_nState != MAIN_STATE_IDLE)
        return;
    m_strLastFileName.clear();
    m_bEraseConfirmed = false;
    // These are the starting point for working out how much was copied if the transfer ends early.
    m_nImagesAtStart = m_nNewImages;
    m_nVideosAtStart = m_nNewVideos;
    m_bOpenViewer = false;
    bool erase = false;
    if (m_pSettings->GetErase()) {
        // An automatic transfer follows the stored erase setting without asking. Otherwise Yes
        // copies and erases, No copies and keeps the files on the phone, and Cancel starts
        // nothing.
        if (automatic) {
            erase = true;
        } else {
            const int answer = ShowMessage(text(kTextEraseQuestion),
                                           ostrel::MB_YESNOCANCEL | ostrel::MB_ICONWARNING);
            if (answer == ostrel::IDCANCEL)
                return;
            erase = answer == ostrel::IDYES;
        }
    }
    m_bEraseConfirmed = erase;
    m_bLossTold = false;
    // Set before the request, since OnProgress and OnTransferDone take a transfer's notices only
    // in this state.
    SetState(MAIN_STATE_TRANSFERRING);
    m_document.RequestTransfer(m_pSettings->GetTarget(), m_pSettings->GetTargetStructure(), erase,
                               m_pSettings->GetImages(), m_pSettings->GetVideos());
    m_pSettings->SetPrevious(m_pSettings->GetTarget());
    m_pSettings->SetPreviousErase(erase);
}

void CGlimmetView::OnProgress(qint64 done, qint64 total, const QString& name)
{
    // A total of zero gives no share to show, and a range of 0 to 0 would turn a Qt progress bar
    // into a busy indicator.
    if (total <= 0)
        return;
    const int scaledTotal = int(std::min<qint64>(total, INT_MAX));
    if (m_nState == MAIN_STATE_IDLE_NOT_INITIATED) {
        if (m_pProgress->maximum() != scaledTotal)
            m_pProgress->setRange(0, scaledTotal);
        m_pProgress->setValue(int(done));
        return;
    }
    if (m_nState != MAIN_STATE_TRANSFERRING)
        return;
    // A second, different file name shows that more than one file is being copied, and the viewer
    // is then wanted at the end. Repeated notices for a.jpg change nothing; b.jpg after it sets
    // the flag. A transfer of a single file is handled in OnTransferDone.
    if (!m_bOpenViewer && !m_strLastFileName.isEmpty() && !name.isEmpty()
        && name.compare(m_strLastFileName, Qt::CaseInsensitive) != 0)
        m_bOpenViewer = true;
    else if (!name.isEmpty())
        m_strLastFileName = name;
    if (m_pProgress->maximum() != scaledTotal)
        m_pProgress->setRange(0, scaledTotal);
    if (done != m_pProgress->value() && done <= total)
        m_pProgress->setValue(int(done));
    if (!name.isEmpty())
        SetLine(1078, text(kTextCopying) + u' ' + shownFileName(name) + u"..."_qs);
}

void CGlimmetView::OnTransferDone(bool denied, bool erased)
{
    // After a cancel the state is no longer transferring, so nothing is recorded as complete here;
    // OnOperationEnded deals with that case.
    if (m_nState == MAIN_STATE_TRANSFERRING) {
        // Taken before the counts are zeroed. With 12 images, 3 videos and only images chosen, 12
        // and 0 are recorded and the 3 videos remain as new.
        const int images = m_pSettings->GetImages() ? m_nNewImages : 0;
        const int videos = m_pSettings->GetVideos() ? m_nNewVideos : 0;
        if (m_pSettings->GetImages())
            m_nNewImages = 0;
        if (m_pSettings->GetVideos())
            m_nNewVideos = 0;
        RecordPreviousTransfer(images, videos);
        // Without this, the answer to the recount below would be compared with the old start
        // counts and recorded as a second transfer.
        m_nImagesAtStart = 0;
        m_nVideosAtStart = 0;
        if (images + videos == 1)
            m_bOpenViewer = true;
        SetState(MAIN_STATE_IDLE);
    }
    if (m_bOpenViewer && m_pSettings->GetViewer() != 0)
        OpenViewer();
    Recount();
    if (denied)
        ShowMessage(text(erased ? kTextRefusedErase : kTextRefused),
                    ostrel::MB_OK | (erased ? ostrel::MB_ICONWARNING : ostrel::MB_ICONERROR));
}

void CGlimmetView::OpenViewer()
{
    CViewer* viewer = m_pSettings->GetViewerObject(m_pSettings->GetViewer());
    if (viewer && viewer->IsAvailable()) {
        // The serial is empty once a phone has gone outside a transfer; the one kept before it
        // still finds the log folder.
        const QString serial = m_strPhoneSerial.isEmpty() ? m_strPreviousSerial : m_strPhoneSerial;
        if (!viewer->Launch(m_pSettings->GetTarget(), m_pSettings->GetLogFolder(serial)))
            ShowMessage(text(kTextViewerFailed), ostrel::MB_OK | ostrel::MB_ICONERROR);
        return;
    }
    ShowMessage(text(kTextViewerMissing) + u' ' + text(kTextOfferSettings),
                ostrel::MB_OK | ostrel::MB_ICONERROR);
    // The missing viewer is replaced by none and saved, so later transfers do not try it again.
    m_pSettings->SetViewer(0);
    m_pSettings->Save(m_strPhoneSerial);
}

void CGlimmetView::OnOperationEnded()
{
    m_pProgress->setValue(0);
    m_bAutoStart = false;
    // A cancelled transfer is counted anew here. An undisturbed one has already been counted by
    // OnTransferDone.
    if (m_nState == MAIN_STATE_CANCELLING)
        Recount();
    // Records a partial transfer only if neither count rose and at least one fell: from 10 and 2
    // down to 4 and 2 gives 6 and 0. If both are unchanged, nothing was copied and the erase
    // answer is dropped.
    if (m_nState != MAIN_STATE_NO_PHONE && m_nNewImages <= m_nImagesAtStart
        && m_nNewVideos <= m_nVideosAtStart
        && (m_nNewImages < m_nImagesAtStart || m_nNewVideos < m_nVideosAtStart)) {
        RecordPreviousTransfer(m_nImagesAtStart - m_nNewImages, m_nVideosAtStart - m_nNewVideos);
    } else if (m_nNewImages == m_nImagesAtStart && m_nNewVideos == m_nVideosAtStart) {
        m_bEraseConfirmed = false;
    }
    m_bOpenViewer = false;
}

void CGlimmetView::RecordPreviousTransfer(int images, int videos)
{
    // Settings are stored under the serial, so without one there is no phone to record the
    // transfer for.
    if (m_strPhoneSerial.isEmpty())
        return;
    m_pSettings->SetLatestBackup(QDate::currentDate());
    m_pSettings->SetPrevious(m_pSettings->GetTarget());
    m_pSettings->SetPreviousStoredImages(QString::number(images));
    m_pSettings->SetPreviousStoredVideos(QString::number(videos));
    m_pSettings->SetPreviousErase(m_bEraseConfirmed);
    m_pSettings->Save(m_strPhoneSerial);
    // ShowNoPhonePanel reads this entry to show the last transfer when no phone is attached, also
    // after a restart, which is why the general settings are saved too.
    appServices()->Settings().SetPreviousPhone(m_strPhoneSerial);
    appServices()->Settings().SaveGeneral();
}

void CGlimmetView::CancelOperation()
{
    if (m_nState != MAIN_STATE_TRANSFERRING)
        return;
    // The state changes before the request, so progress that still arrives is ignored.
    // OnOperationEnded later finds this state and recounts.
    SetState(MAIN_STATE_CANCELLING);
    m_document.RequestCancel();
}

void CGlimmetView::EndCheck()
{
    // A count cannot be cancelled, and nothing would answer a cancel: the worker is asked to stop
    // and tells nothing more, so that no answer comes later and nothing is left to wait for. It is
    // not waited for here, where a phone that hangs would hold the window. The phone is counted
    // anew when it is plugged in or chosen again.
    m_document.RequestStop();
    // These three wait for an answer to the count. None will come now, and left set they would act
    // on the count of a later phone.
    m_bSettingsAfterCount = false;
    m_bAutoStart = false;
    m_bStartAfterCount = false;
    QApplication::restoreOverrideCursor();
}

void CGlimmetView::OnCloseButton()
{
    // During a transfer the button only cancels and the window stays open; it takes another press
    // to close it.
    if (m_nState == MAIN_STATE_TRANSFERRING) {
        CancelOperation();
        return;
    }
    if (m_nState == MAIN_STATE_IDLE_NOT_INITIATED) {
        EndCheck();
        // Nothing was counted: no count line, as for a count that failed.
        m_nNewImages = 0;
        m_nNewVideos = 0;
        m_bCountFailed = true;
        SetState(MAIN_STATE_IDLE);
    }
    // What was posted before the close, such as the count of a phone just plugged in, is left.
    m_bClosing = true;
    // Queued, so this handler returns before the window begins to close.
    if (QWidget* frame = window())
        QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection);
}

void CGlimmetView::OnHelpButton()
{
    appServices()->ShowHelp(kHelpTopic);
}

void CGlimmetView::OnSettingsButton()
{
    // The wizard can be asked for by the button and by several posted calls, so a second request
    // while it is open is dropped.
    if (m_bWizardOpen || m_bClosing)
        return;
    m_pSettings->Load(m_strPhoneSerial);
    m_bWizardOpen = true;
    CWizardDlg wizard(*m_pSettings, 0, this);
    // Notices are still handled while the wizard runs, so the count may end or the phone may leave
    // meanwhile. That is why the state is read afresh below.
    const bool confirmed = wizard.exec() == ostrel::IDOK;
    m_bWizardOpen = false;
    appServices()->SetHelpTopic(kHelpTopic);
    if (!confirmed)
        return;
    m_pSettings->Save(m_strPhoneSerial);
    // Set before the buttons are updated, as Transfer stays disabled without loaded settings.
    m_bSettingsLoaded = true;
    UpdateButtons();
    ShowPanel();
    if (wizard.StartAtOnce()) {
        // With the count still running, the start is left to OnCounts. With the view idle it
        // begins now, erase question included, and in other states the wish is dropped.
        if (m_nState == MAIN_STATE_IDLE_NOT_INITIATED)
            m_bStartAfterCount = true;
        else if (m_nState == MAIN_STATE_IDLE && HasSelectedNewFiles())
            OnTransferButton();
    }
}

void CGlimmetView::OnSelectPhoneButton()
{
    if (m_bSelectingPhone)
        return;
    // Besides barring a second selection, the flag keeps Recount from opening the wizard while the
    // user is still choosing.
    m_bSelectingPhone = true;
    m_document.SelectPhone();
    m_bSelectingPhone = false;
}

void CGlimmetView::OnPhoneChanged()
{
    const CPhoneInfo& phone = m_document.PhoneInfo();
    if (phone.IsAttached()) {
        m_bPhoneArrived = true;
        // The counts at a transfer's start are of the phone that was copied: compared with
        // another phone's count, they would give that phone a record of a transfer it never had.
        if (phone.Serial() != m_strPhoneSerial) {
            m_nImagesAtStart = 0;
            m_nVideosAtStart = 0;
        }
        m_strPreviousSerial = m_strPhoneSerial;
        m_strPhoneSerial = phone.Serial();
        // What m_pSettings holds may belong to another phone until Recount loads by the new
        // serial, so Transfer must stay disabled until then.
        m_bSettingsLoaded = false;
        SetState(MAIN_STATE_IDLE_NOT_INITIATED);
        Post(&CGlimmetView::Recount);
    } else {
        m_bSettingsAfterCount = false;
        const bool transferring = m_nState == MAIN_STATE_TRANSFERRING;
        // A phone lost during a transfer keeps its serial and start counts. If the same phone
        // returns with 7 of 10 images left, OnCounts records the 3 that were copied.
        if (!transferring) {
            m_strPreviousSerial = m_strPhoneSerial;
            m_strPhoneSerial.clear();
        }
        SetState(MAIN_STATE_NO_PHONE);
        // The worker stops with the phone and may go before it could tell of the lost transfer.
        if (transferring)
            Post(&CGlimmetView::TellTransferLost);
    }
    UpdateButtons();
}

int CGlimmetView::ShowMessage(const QString& message, std::uint32_t type)
{
    // The box belongs to the top-level window rather than to this view inside it. The result is
    // the id of the chosen button, such as IDOK or IDCANCEL.
    return appServices()->ShowMessage(window(), message, type);
}

} // namespace glimmet
