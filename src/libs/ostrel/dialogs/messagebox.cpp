/*
 * Shows a message box drawn with skins that the caller registers beforehand, or the system's box
 * while either skin is lacking. Show builds the dialog from the common box's template, and
 * OnInitDialog attaches the skins, loads the captions, measures the text and sets size and button
 * row. During exec, WindowProc turns an ending event into a button id, and EndDialog stores it for
 * Show to return. Skins, caption ids and text colour are static, so they are shared by all boxes
 * and are to be set before Show.
 */
#include "ostrel/dialogs/messagebox.h"

#include "ostrel/controls/buttonctrl.h"
#include "ostrel/controls/buttonskin.h"
#include "ostrel/controls/staticctrl.h"
#include "ostrel/controls/staticskins.h"
#include "ostrel/core/reshandler.h"
#include "ostrel/core/zeltlib.h"
#include "ostrel/dialogs/centerwindow.h"
#include "ostrel/dialogs/dialogbuilder.h"
#include "ostrel/dialogs/messageboxrow.h"
#include "ostrel/skin/resourcemanager.h"
#include "ostrel/skin/skinmessages.h"
#include "ostrel/skin/zeltbitmap.h"
#include "ostrel/skin/zeltgraphics.h"

#include "platform/messages/messageevent.h"
#include "platform/resources/resourcemodule.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>

namespace ostrel {

namespace {

constexpr std::uint32_t kIconPicture = 35010;
constexpr std::uint32_t kTextControlStyle = 0x50000080;
constexpr std::uint32_t kRtlReading = 0x2000;
constexpr std::uint32_t kLayoutRtl = 0x00400000;
/// The width of a button in the system's caption.
constexpr int kCaptionButtonWidth = 32;

// Each row holds a type, its button ids in row order and the id of its default button.
// ArrangeButtons falls back to the template's own buttons when the lookup finds no row.
const std::array<MessageBoxButtonSet, 4> kButtonSets{
    {{MB_OK, {IDOK}, IDOK},
     {MB_OKCANCEL, {IDOK, IDCANCEL}, IDOK},
     {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, IDYES},
     {MB_YESNO, {IDYES, IDNO}, IDYES}}};

/// The system box's buttons for a type, and the id of each.
QMessageBox::StandardButtons systemButtons(std::uint32_t type)
{
    // The low four bits choose the buttons and the next four the icon: 0x24 gives 4 here, Yes and
    // No, and 0x20 in systemIcon, the question mark.
    switch (type & 0xF) {
    case MB_OKCANCEL:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_YESNOCANCEL:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MB_YESNO:
        return QMessageBox::Yes | QMessageBox::No;
    case MB_CANCELONLY:
        return QMessageBox::Cancel;
    default:
        return QMessageBox::Ok;
    }
}

int idOf(int standardButton)
{
    switch (standardButton) {
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    // Cancel lands here, together with every value that has no case above.
    default:
        return IDCANCEL;
    }
}

QMessageBox::Icon systemIcon(std::uint32_t type)
{
    switch (type & 0xF0) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

CZeltButtonSkin* CZeltMessageBox::m_pButtonSkin = nullptr;
CZeltStaticBitmapSkin* CZeltMessageBox::m_pBackgroundSkin = nullptr;
ModuleHandle CZeltMessageBox::m_hLanguageModule = nullptr;
std::uint32_t CZeltMessageBox::m_uOk = 0;
std::uint32_t CZeltMessageBox::m_uCancel = 0;
std::uint32_t CZeltMessageBox::m_uYes = 0;
std::uint32_t CZeltMessageBox::m_uNo = 0;
COLORREF CZeltMessageBox::m_clrText = 0;

/// The skinned window of the dialog: the caller's background with the icon on it.
class CZeltMessageBox::CMessageBoxBackground : public CZeltWindowImpl<CZeltStaticBitmapSkin>
{
public:
    void SetIcon(const CZeltBitmap* icon) { m_icon = icon; }
    void Draw(CZeltGraphics* graphics, int width, int height) override
    {
        // The background goes first, since the icon is painted over it, at its natural size and 21
        // pixels in from the left and top.
        CZeltWindowImpl::Draw(graphics, width, height);
        if (m_icon)
            graphics->DrawImage(m_icon, QRect(21, 21, m_icon->GetWidth(), m_icon->GetHeight()),
                                QRect(0, 0, m_icon->GetWidth(), m_icon->GetHeight()));
    }

private:
    // Borrowed from Parts, which holds the bitmap; the destructor detaches this window before it
    // unloads the picture.
    const CZeltBitmap* m_icon = nullptr;
};

struct CZeltMessageBox::Parts
{
    // Declared first and so destroyed last, after the control objects that are attached to its
    // widgets.
    std::unique_ptr<QDialog> dialog;
    CMessageBoxBackground background;
    CZeltStaticCtrl text;
    std::array<CZeltButtonCtrl, 4> buttons;
    CZeltBitmap* icon = nullptr;
    QFont messageFont;
    // Stays 0 when ArrangeButtons finds no button set for the type.
    int defaultId = 0;
    // The answer when the dialog ends without passing through EndDialog.
    int result = IDCANCEL;
};

void CZeltMessageBox::SetButtonSkin(CZeltButtonSkin* skin)
{
    // The first skin stays and later calls change nothing, so a skin must outlive every box shown
    // after it is set. The background skin follows the same rule.
    if (!m_pButtonSkin)
        m_pButtonSkin = skin;
}

void CZeltMessageBox::SetBackgroundSkin(CZeltStaticBitmapSkin* skin)
{
    if (!m_pBackgroundSkin)
        m_pBackgroundSkin = skin;
}

void CZeltMessageBox::SetButtonCaptions(ModuleHandle module, std::uint32_t ok, std::uint32_t cancel,
                                        std::uint32_t yes, std::uint32_t no)
{
    // Unlike the skins, these are replaced by each call. The strings are read when a box is laid
    // out, so a change reaches the next box and not one already open.
    m_hLanguageModule = module;
    m_uOk = ok;
    m_uCancel = cancel;
    m_uYes = yes;
    m_uNo = no;
}

void CZeltMessageBox::SetTextColor(COLORREF colour)
{
    m_clrText = colour;
}

CZeltMessageBox::CZeltMessageBox(const QString& text, const QString& caption, std::uint32_t type)
    : m_text(text)
    , m_caption(caption)
    , m_type(type)
    , m_parts(std::make_unique<Parts>())
{}

CZeltMessageBox::~CZeltMessageBox()
{
    // The filter goes first, so that events raised by the teardown no longer reach this
    // half-destroyed box.
    if (m_parts->dialog)
        m_parts->dialog->removeEventFilter(this);
    FreeResources();
    m_parts->background.UnsubclassWindow(true);
    if (m_parts->icon)
        CZeltResourceManager::UnloadBitmap(&m_parts->icon);
}

int CZeltMessageBox::Show(QWidget* owner, const QString& text, const QString& caption,
                          std::uint32_t type)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return -1;
    if (!m_pBackgroundSkin || !m_pButtonSkin)
        return ShowSystemBox(owner, text, caption, type);
    CZeltMessageBox box(text, caption, type);
    box.CreateDialog(owner)->exec();
    // The answer is the one EndDialog stored, not the return value of exec.
    return box.m_parts->result;
}

int CZeltMessageBox::ShowSystemBox(QWidget* owner, const QString& text, const QString& caption,
                                   std::uint32_t type)
{
    QMessageBox box(systemIcon(type), caption, text, systemButtons(type), owner);
    // Without this Qt guesses the format, and a text that looks like markup would be rendered
    // instead of shown as written.
    box.setTextFormat(Qt::PlainText);
    if (CZeltLib::IsLayoutRTL())
        box.setLayoutDirection(Qt::RightToLeft);
    return idOf(box.exec());
}

QDialog* CZeltMessageBox::CreateDialog(QWidget* owner)
{
    // A second call gives back the same dialog and disregards its owner argument.
    if (m_parts->dialog)
        return m_parts->dialog.get();
    m_parts->dialog = buildDialog(CreateDialogTemplate(), owner);
    m_hWnd = m_parts->dialog.get();
    m_parts->dialog->installEventFilter(this);
    OnInitDialog();
    return m_parts->dialog.get();
}

platform::DialogTemplate CZeltMessageBox::CreateDialogTemplate()
{
    platform::DialogTemplate layout = CZeltCommonMessageBox::CreateDialogTemplate();
    if (CZeltLib::IsLayoutRTL())
        layout.extendedStyle = kLayoutRtl | kRtlReading;
    return layout;
}

void CZeltMessageBox::LoadStrings()
{
    if (!m_hLanguageModule)
        return;
    // The order must match kMessageBoxButtonIds, because CreateButtons picks caption and button by
    // the same index. A string that is not found leaves the caption as it was.
    const std::array<std::uint32_t, 4> ids{m_uOk, m_uCancel, m_uYes, m_uNo};
    for (std::size_t index = 0; index < m_captions.size(); ++index)
        if (const std::optional<QString> caption = m_hLanguageModule->string(ids[index]))
            m_captions[index] = caption->left(254);
}

void CZeltMessageBox::CreateButtons()
{
    QDialog* dialog = m_parts->dialog.get();
    for (std::size_t index = 0; index < kMessageBoxButtonIds.size(); ++index) {
        QWidget* widget = dialogItem(dialog, std::uint32_t(kMessageBoxButtonIds[index]));
        CZeltButtonCtrl& button = m_parts->buttons[index];
        if (!widget || !button.SubclassWindow(widget))
            continue;
        if (auto* push = qobject_cast<QAbstractButton*>(widget))
            push->setText(m_captions[index]);
        widget->setWindowTitle(m_captions[index]);
        button.SetSkin(m_pButtonSkin);
        // Caption and skin are set before the button is fitted to its content. OnInitDialog then
        // takes the OK button's size for the whole row.
        button.SizeToContent();
        widget->setEnabled(true);
    }
}

void CZeltMessageBox::SetDialogIcon()
{
    const std::uint32_t kind = m_type & 0xF0;
    // A picture already loaded is kept, as a second load would overwrite the pointer that the
    // destructor unloads.
    if (kind == 0 || m_parts->icon)
        return;
    // The picture id is the same for every icon kind; just the module differs, the theme's for
    // MB_USERICON and the library's own for the rest.
    const ModuleHandle module =
        kind == MB_USERICON ? CResHandler::instance().GetThemeInstance() : CZeltLib::m_hInst;
    CZeltResourceManager::LoadLayoutBitmap(&m_parts->icon, module, kIconPicture);
    m_parts->background.SetIcon(m_parts->icon);
}

void CZeltMessageBox::OnInitDialog()
{
    QDialog* dialog = m_parts->dialog.get();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int half = std::abs(screen ? screen->geometry().width() : 1024) / 2;
    m_parts->background.SetSkin(m_pBackgroundSkin);
    m_parts->background.SubclassWindow(dialog);
    LoadStrings();
    CreateButtons();
    const QWidget* ok = dialogItem(dialog, IDOK);
    const QSize button = ok ? ok->size() : QSize(75, 23);

    m_parts->messageFont = QApplication::font("QMessageBox");
    const QFontMetrics captionMetrics(QApplication::font("QMdiSubWindowTitleBar"));
    const int captionWidth = captionMetrics.horizontalAdvance(m_caption);
    SetDialogIcon();
    const int iconWidth = m_parts->icon ? m_parts->icon->GetWidth() : 0;
    const bool withIcon = m_parts->icon != nullptr;
    const int left = withIcon ? iconWidth + 42 : 21;
    // The text may take half the screen less margins: on a screen 1920 wide that is 918 pixels, or
    // 897 with an icon.
    const int maxWidth = half - 42 - (withIcon ? 21 : 0);
    const QFontMetrics metrics(m_parts->messageFont);
    QSize text = metrics.size(0, m_text);
    // The first measure breaks at the text's own line ends alone. A wider text is measured again
    // with word wrap, in a rectangle so high that height sets no limit.
    if (text.width() > maxWidth)
        text =
            metrics.boundingRect(QRect(0, 0, maxWidth, 1 << 20), Qt::TextWordWrap, m_text).size();

    // Margins of 21 stand before, between and after icon and text: an icon of 32 and a text of 200
    // give 295, with the text from 74 to 274.
    int width = withIcon ? text.width() + iconWidth + 63 : text.width() + 42;
    // A long caption can widen the box beyond what the text needs.
    width = std::max(width, kCaptionButtonWidth + captionWidth + 42);
    // A text of 16 and a button of 23 give 102; ArrangeButtons puts the row 10 above the bottom,
    // at 69, which leaves 32 below the text.
    const int height = text.height() + button.height() + 63;
    if (width > 0)
        dialog->resize(width, height);
    // This may widen the dialog, so it comes before the centring and before the text rectangle,
    // which both depend on the final width.
    ArrangeButtons(button.width(), button.height());
    CenterWindow(dialog, dialog->parentWidget());

    const QRect textRect(left, 21, dialog->width() - left, text.height());
    if (QWidget* label = m_parts->text.Create(dialog, textRect, 0, kTextControlStyle)) {
        if (auto* plain = qobject_cast<QLabel*>(label))
            plain->setText(m_text);
        label->setFont(m_parts->messageFont);
        m_parts->text.SetTextColor(m_clrText);
        label->show();
    }
    dialog->setWindowTitle(m_caption);
}

void CZeltMessageBox::ArrangeButtons(int buttonWidth, int buttonHeight)
{
    QDialog* dialog = m_parts->dialog.get();
    const MessageBoxButtonSet* set = findButtonSet(kButtonSets, m_type);
    if (!set) {
        fitTemplateButtons(dialog);
        return;
    }
    const int count = int(set->ids.size());
    // Three buttons of 75 need at least 3 × 75 + 21 × 4 = 309 pixels.
    const int minimum = count * buttonWidth + 21 * (count + 1);
    ResizeDialog(dialog->width(), minimum, dialog->height(), nullptr);
    m_parts->defaultId = defaultButtonOf(*set, m_type);
    // The row is centred with gaps of 5: three buttons of 75 take 235, so in a dialog 309 wide
    // they start at 37. The callback detaches the skinned control at the index it is given, so the
    // controls must keep the order of the button ids.
    placeButtonRow(dialog, *set, (dialog->width() - count * buttonWidth - 5 * (count - 1)) / 2,
                   dialog->height() - buttonHeight - 10, buttonWidth, m_parts->defaultId,
                   [this](std::size_t index) { m_parts->buttons[index].UnsubclassWindow(true); });
}

void CZeltMessageBox::ResizeDialog(int currentWidth, int width, int height, QRect* client)
{
    widenDialog(m_parts->dialog.get(), currentWidth, width, height, client);
}

void CZeltMessageBox::FreeResources()
{
    // EndDialog and the destructor both come here, so this has to bear a second run, and a null
    // dialog when none was ever created.
    destroyBoxButtons(m_parts->dialog.get(), m_parts->buttons);
}

void CZeltMessageBox::EndDialog(int id)
{
    // Stored before done, which lets exec return and Show read it.
    m_parts->result = id;
    FreeResources();
    if (m_parts->dialog)
        m_parts->dialog->done(id);
}

bool CZeltMessageBox::WindowProc(QEvent* event)
{
    // There are three outcomes: no value passes the event on, 0 consumes it and leaves the box
    // open, and another id ends the box with that answer.
    const std::optional<int> ending =
        endingButtonOf(event, m_parts->dialog.get(), m_parts->defaultId);
    if (!ending)
        return false;
    if (*ending != 0)
        EndDialog(*ending);
    return true;
}

} // namespace ostrel
