/*
 * Runs a dialog described by a template: the first Create or DoModal builds the widget, skins it
 * through the converter base and installs this object as its event filter. From then on the filter
 * turns Qt events and posted messages into the On... handlers, and OK and Cancel finish through
 * EndDialog, whose result DoModal returns. While a nested dialog runs, the parent keeps a pointer
 * to it, so that closing or cancelling the parent closes the child first.
 */
#include "syncdialogs/base/kavreldialog.h"

#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/base/windowplacement.h"
#include "syncdialogs/utilities/showhelp.h"

#include "ostrel/core/zeltlib.h"
#include "ostrel/dialogs/dialogbuilder.h"
#include "ostrel/frame/menubar.h"
#include "ostrel/skin/skinmessages.h"
#include "platform/messages/messageevent.h"
#include "platform/resources/menu.h"
#include "platform/resources/resourcemodule.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimerEvent>

namespace syncdialogs {

namespace {

constexpr std::uint32_t kSettingChange = 0x001A;
constexpr std::uint32_t kHelpMessage = 0x0053;
/// The desktop setting whose change puts the child windows back.
constexpr std::uint32_t kDesktopSetting = 24;

// Key_Enter is the one on the numeric keypad.
bool isReturn(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

enum SizeType : int { kSizeRestored = 0, kSizeMinimised = 1, kSizeMaximised = 2 };

constexpr std::uint32_t kBorderStyle = 0x00800000;

// The flag is cleared on every item first, so only the chosen one carries it.
void makeDefault(platform::MenuItem& menu, platform::MenuItem& chosen)
{
    for (platform::MenuItem& item : menu.items)
        item.flags &= ~std::uint32_t(platform::MenuItem::Default);
    chosen.flags |= platform::MenuItem::Default;
}

int sizeTypeOf(const QWidget* window)
{
    // Minimised is tested first, because a Qt window can be minimised and maximised at once.
    if (window->isMinimized())
        return kSizeMinimised;
    if (window->isMaximized())
        return kSizeMaximised;
    return kSizeRestored;
}

} // namespace

CKavrelDialog::CKavrelDialog(std::uint32_t templateId, QWidget* parent)
    : m_nTemplateId(templateId)
    , m_parent(parent)
{}

CKavrelDialog::~CKavrelDialog()
{
    // The filter goes first, so that no event reaches the handlers while the object is being taken
    // apart.
    if (m_dialog)
        m_dialog->removeEventFilter(this);
    m_frameCtrl.UnsubclassWindow(true);
    DestroyControls();
    ClearRegistrations();
}

bool CKavrelDialog::build()
{
    // Later calls reuse the dialog made first and do not run OnInitDialog again.
    if (m_dialog)
        return true;
    const platform::ResourceModule* language = LanguageLibrary();
    const std::optional<platform::DialogTemplate> layout =
        language ? language->dialog(m_nTemplateId) : std::nullopt;
    // Without a language library or a template of this id nothing has been made yet, so a later
    // call can try again.
    if (!layout)
        return false;
    m_nStyle = layout->style;
    m_dialog = ostrel::buildDialog(*layout, m_parent);
    CDynamicHotKeys::Init(m_dialog.get());
    m_dialog->installEventFilter(this);
    // The first initialisation ends with the snapshot timer armed where the system keeps layouts.
    const CChildRefreshGuard guard(m_dialog.get(), *this);
    OnInitDialog();
    return true;
}

bool CKavrelDialog::Create()
{
    return build();
}

int CKavrelDialog::DoModal()
{
    // −1 stands for a dialog that could not be built.
    if (!build())
        return -1;
    // WA_Moved marks a window that was given a position explicitly; that position is kept.
    if (!m_dialog->testAttribute(Qt::WA_Moved))
        PlaceOverOwner(*m_dialog);
    const int result = m_dialog->exec();
    return result;
}

bool CKavrelDialog::OnInitDialog()
{
    QDialog* dialog = m_dialog.get();
    // The layout direction is set before any control is skinned.
    if (GetEnvironment() && GetEnvironment()->IsRTL())
        ostrel::CZeltLib::SetLayout(1);
    // Fills the lists that ConvertControls walks at the end of this method.
    RegisterControls();
    m_rcInitialClient = dialog->rect();
    dialog->setWindowTitle(LoadResourceString(m_nTemplateId));
    m_frameSkin.SetMenuBarVisible(m_bMenuBarVisible ? 1 : 0);
    // The skin must be in place before the frame control attaches to the dialog.
    m_frameCtrl.SetSkin(&m_frameSkin);
    const ostrel::CAPTIONAPPICONDATA icon{this, ThemeLibrary(), kCaptionIconId};
    m_frameCtrl.SubclassWindow(dialog, dialog, &icon, m_nCaptionFlags);
    ConvertControls(dialog);
    return true;
}

QWidget* CKavrelDialog::GetDlgItem(std::uint32_t id) const
{
    return ostrel::dialogItem(m_dialog.get(), id);
}

void CKavrelDialog::EndDialog(int result)
{
    if (m_dialog)
        m_dialog->done(result);
}

// 0 keeps the id set before, so the topic cannot be reset this way.
void CKavrelDialog::SetHelpId(std::uint32_t id)
{
    if (id != 0)
        m_nHelpId = id;
}

std::uint32_t CKavrelDialog::helpTopic() const
{
    // Falls back on the template id. The subtraction is unsigned, so the id used must not be below
    // kHelpIdBase.
    return (m_nHelpId ? m_nHelpId : m_nTemplateId) - kHelpIdBase;
}

// One child at a time: with another still open the call returns −1, as it does when the child
// cannot be built.
int CKavrelDialog::RunChildDialog(CKavrelDialog* dialog)
{
    if (!dialog || m_pChildDialog)
        return -1;
    m_pChildDialog = dialog;
    // Blocks until the child ends; meanwhile closeChild() reaches it through m_pChildDialog.
    const int result = dialog->DoModal();
    m_pChildDialog = nullptr;
    return result;
}

int CKavrelDialog::EnableDlgItem(std::uint32_t id, bool enable)
{
    QWidget* item = id ? GetDlgItem(id) : nullptr;
    if (!item)
        return 0;
    item->setEnabled(enable);
    return 1;
}

int CKavrelDialog::ShowDlgItem(std::uint32_t id, bool show)
{
    QWidget* item = id ? GetDlgItem(id) : nullptr;
    if (!item)
        return 0;
    item->setVisible(show);
    return 1;
}

// Closing the child's window ends its exec(), but RunChildDialog gets control back only after the
// current handler returns. The pointer is therefore cleared here, so the child no longer counts as
// open in between.
void CKavrelDialog::closeChild()
{
    if (CKavrelDialog* child = m_pChildDialog) {
        if (QDialog* window = child->window())
            window->close();
    }
    m_pChildDialog = nullptr;
}

bool CKavrelDialog::OnCommand(std::uint32_t id, std::uint16_t)
{
    switch (id) {
    case kOk:
        OnOK();
        return true;
    case kCancel:
        OnCancel();
        return true;
    case kHelp:
        return OnHelp();
    default:
        return false;
    }
}

void CKavrelDialog::OnOK()
{
    EndDialog(IDOK);
}

void CKavrelDialog::OnCancel()
{
    // The nested dialog goes first, so that its event loop ends before this one's.
    closeChild();
    EndDialog(IDCANCEL);
}

void CKavrelDialog::OnClose()
{
    closeChild();
    EndDialog(IDCANCEL);
}

bool CKavrelDialog::OnHelp()
{
    ShowHelp(helpTopic(), kHelpTopic, m_dialog.get());
    return true;
}

void CKavrelDialog::OnSize(int type)
{
    // The button row follows every size change, while the saved child layout is put back only at
    // normal size.
    ArrangeDialogButtons(m_dialog.get());
    if (KeepsChildLayout() && type != kSizeMinimised && type != kSizeMaximised)
        Restore(m_dialog.get());
}

void CKavrelDialog::OnTimer(int id)
{
    if (KeepsChildLayout() && id == m_nTimerId)
        Capture(m_dialog.get());
}

void CKavrelDialog::OnSettingChange(std::uint32_t flag, const QString& section)
{
    if (KeepsChildLayout() && flag == kDesktopSetting && section == u"Desktop")
        Restore(m_dialog.get());
}

bool CKavrelDialog::pressOkButton()
{
    // Return that no control took is the dialog's default command, OK, when the dialog shows it.
    QWidget* ok = GetDlgItem(kOk);
    // A hidden or disabled OK leaves the key to the caller.
    if (!ok || !ok->isVisibleTo(m_dialog.get()) || !ok->isEnabled())
        return false;
    // Posted rather than called, so the command runs after the key event is finished: it comes
    // back through OnMessage and OnCommand to OnOK.
    ostrel::postSkinMessage(m_dialog.get(), ostrel::WM_COMMAND, ostrel::commandParameter(kOk),
                            std::int64_t(ostrel::pointerParameter(ok)));
    return true;
}

bool CKavrelDialog::PreTranslateKey(QKeyEvent* key)
{
    // Alt with a character goes to HandleSysChar alone; the menu bar's accelerators see only the
    // other keys.
    if (key->modifiers() & Qt::AltModifier && !key->text().isEmpty())
        return HandleSysChar(key->text().front()) != 0;
    return m_frameCtrl.TranslateMenuAccelerator(key) != 0;
}

bool CKavrelDialog::OnMessage(platform::MessageEvent* message)
{
    switch (message->message()) {
    case ostrel::WM_COMMAND:
        // The low word is the control id and the high word the notification: 0x00010002 gives id 2
        // and notification 1.
        return OnCommand(std::uint32_t(message->wParam() & 0xFFFF),
                         std::uint16_t(message->wParam() >> 16));
    case kSettingChange: {
        const auto* section =
            ostrel::parameterPointer<const QString>(std::uint64_t(message->lParam()));
        // A message without a section arrives as an empty string, which does not match "Desktop".
        OnSettingChange(std::uint32_t(message->wParam()), section ? *section : QString());
        return true;
    }
    case kHelpMessage:
        return OnHelp();
    case ostrel::CZeltMenuBarCtrl::WM_INITMENUPOPUP:
        OnInitMenuPopup(ostrel::parameterPointer<platform::MenuItem>(message->wParam()));
        return true;
    default:
        return false;
    }
}

void CKavrelDialog::OnInitMenuPopup(platform::MenuItem* menu)
{
    if (!menu || !m_dialog)
        return;
    const bool minimised = m_dialog->isMinimized();
    // The frame control keeps a zoomed state of its own, so either one counts as maximised.
    const bool maximised = m_dialog->isMaximized() || m_frameCtrl.isZoomed();
    const bool neither = !minimised && !maximised;
    // Close becomes the default only if a greyed Restore was met earlier in the menu, so Restore
    // has to stand before Close. At normal size Close is the default; in a maximised window
    // Restore is.
    bool restoreGreyed = false;
    for (platform::MenuItem& item : menu->items) {
        if (item.isSeparator() || item.isPopup())
            continue;
        switch (item.id) {
        case ostrel::SC_SIZE:
            item.setGreyed(!((m_nStyle & kBorderStyle) && neither));
            break;
        case ostrel::SC_MOVE:
            item.setGreyed(!neither);
            break;
        case ostrel::SC_MINIMIZE:
            item.setGreyed(!((m_nCaptionFlags & Flag::CAPTION_MINIMIZE) && !minimised));
            break;
        case ostrel::SC_MAXIMIZE:
            item.setGreyed(!((m_nCaptionFlags & Flag::CAPTION_MAXIMIZE) && !maximised));
            break;
        case ostrel::SC_RESTORE:
            item.setGreyed(neither);
            restoreGreyed = neither;
            if (!neither)
                makeDefault(*menu, item);
            break;
        case ostrel::SC_CLOSE:
            item.setGreyed(false);
            if (restoreGreyed)
                makeDefault(*menu, item);
            break;
        default:
            break;
        }
    }
}

bool CKavrelDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_dialog.get())
        return false;
    switch (event->type()) {
    case QEvent::Resize:
        // After the widget's own handling, as the default processing runs first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The call is queued, so the dialog may be gone by then; the size type is also
                // read only at that moment.
                if (m_dialog)
                    OnSize(sizeTypeOf(m_dialog.get()));
            },
            Qt::QueuedConnection);
        return false;
    case QEvent::Timer: {
        const int id = static_cast<QTimerEvent*>(event)->timerId();
        // Compared before OnTimer runs, since a handler may change m_nTimerId. Only the snapshot
        // timer is kept from the dialog; other timers go on to it.
        const bool snapshot = id == m_nTimerId;
        OnTimer(id);
        return snapshot;
    }
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1)
            return OnHelp();
        // Escape takes the same way as the Cancel button, including the closing of a child.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            OnCancel();
            return true;
        }
        // When OK cannot be pressed, Return goes on to PreTranslateKey like any other key.
        if (isReturn(static_cast<QKeyEvent*>(event)) && pressOkButton())
            return true;
        return PreTranslateKey(static_cast<QKeyEvent*>(event));
    case QEvent::Close:
        if (m_pChildDialog) {
            closeChild();
        }
        // The event is passed on, so the dialog still closes by its own handling.
        return false;
    default:
        break;
    }
    if (event->type() == platform::MessageEvent::eventType())
        return OnMessage(static_cast<platform::MessageEvent*>(event));
    return false;
}

} // namespace syncdialogs
