/*
 * Shows a modal message box in the suite's skin and returns the id of the button that ended it.
 * Show moves the call to the GUI thread, where ShowHere creates the box and runs its dialog.
 * CreateDialog builds that dialog from a template with four buttons, and OnInitDialog skins,
 * measures, sizes and places the contents, each step relying on sizes from the one before.
 * WindowProc recognises an ending event and hands the id to EndDialog, which stores it for
 * ShowHere and closes the dialog.
 */
#include "ostrel/dialogs/commonmessagebox.h"

#include "ostrel/controls/commonbuttonctrl.h"
#include "ostrel/controls/staticctrl.h"
#include "ostrel/controls/staticskins.h"
#include "ostrel/core/reshandler.h"
#include "ostrel/core/rtlhelper.h"
#include "ostrel/core/themeresources.h"
#include "ostrel/core/zeltlib.h"
#include "ostrel/dialogs/centerwindow.h"
#include "ostrel/dialogs/dialogbuilder.h"
#include "ostrel/dialogs/messageboxrow.h"
#include "ostrel/frame/windowbackground.h"
#include "ostrel/skin/resourcemanager.h"
#include "ostrel/skin/skinmessages.h"
#include "ostrel/skin/zeltbitmap.h"

#include "platform/messages/messageevent.h"
#include "platform/threads/callonthread.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QThread>

#include <array>
#include <vector>

namespace ostrel {

namespace {

constexpr std::uint32_t kButtonStyle = 0x50010000;
/// The ordinal of the button class in a template.
constexpr std::uint16_t kButtonClass = 0x0080;
constexpr std::uint32_t kBoxStyle = 0x80C800C0;
constexpr std::uint32_t kTextControlStyle = 0x50000000;

constexpr std::uint32_t kCaptionWidthPicture = 32502;
constexpr std::uint32_t kIconPicture = 35010;
/// The width of a system icon.
constexpr int kIconSize = 32;

// The position of a look in the table below is also the index of its control in Parts::buttons, so
// the two must keep the same length.
struct ButtonLook
{
    int id;
    std::uint32_t caption;
    std::uint32_t icon;
    std::uint32_t disabledIcon;
};

/// OK, Cancel, Yes and No: their strings and icons.
constexpr std::array kButtonLooks{
    ButtonLook{IDOK, 6002, 34007, 34008}, ButtonLook{IDCANCEL, 6003, 34005, 34006},
    ButtonLook{IDYES, 6004, 34007, 34008}, ButtonLook{IDNO, 6005, 34009, 34010}};

// The number of ids in the matching row decides how wide ArrangeButtons must make the box.
const std::array<MessageBoxButtonSet, 5> kButtonSets{
    {{MB_OK, {IDOK}, IDOK},
     {MB_OKCANCEL, {IDOK, IDCANCEL}, IDOK},
     {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, IDYES},
     {MB_YESNO, {IDYES, IDNO}, IDYES},
     {MB_CANCELONLY, {IDCANCEL}, IDCANCEL}}};

/// The system icon id of each icon kind.
std::uint32_t iconIdOf(std::uint32_t type)
{
    // Only the icon bits are compared: 0x24, yes and no with a question mark, becomes 0x20 and
    // gives 32514. A result of 0 means no icon, and the layout then reserves no room for one.
    switch (type & 0xF0) {
    case MB_ICONHAND:
        return 32513;
    case MB_ICONQUESTION:
        return 32514;
    case MB_ICONEXCLAMATION:
        return 32515;
    case MB_ICONINFORMATION:
        return 32516;
    default:
        return 0;
    }
}

/// Keeps the skin library's current theme module for the scope of one step list.
class ThemeModuleScope
{
public:
    explicit ThemeModuleScope(ModuleHandle module)
        : m_previous(CZeltLib::m_hInstRes)
    {
        CZeltLib::m_hInstRes = module;
    }
    // Restoring in the destructor covers each way out of the scope. Copying is deleted because a
    // copy would restore the module a second time.
    ~ThemeModuleScope() { CZeltLib::m_hInstRes = m_previous; }
    ThemeModuleScope(const ThemeModuleScope&) = delete;
    ThemeModuleScope& operator=(const ThemeModuleScope&) = delete;

private:
    ModuleHandle m_previous;
};

int pictureWidth(ModuleHandle module, std::uint32_t id)
{
    CZeltBitmap* bitmap = nullptr;
    // A picture that cannot be loaded counts as 0 wide, so the caption's minimum width is then
    // worked out without it.
    if (!CZeltResourceManager::LoadBitmapW(&bitmap, module, id, 0))
        return 0;
    const int width = bitmap->GetWidth();
    CZeltResourceManager::UnloadBitmap(&bitmap);
    return width;
}

QRect screenOf(const QWidget* owner)
{
    // Uses the owner's screen, then the primary one, and a fixed 1024 by 768 if there is neither,
    // so the layout has a width to work with.
    const QScreen* screen =
        owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

} // namespace

// One colour shared by all boxes. It is read when a box creates its text, so a change does not
// reach a box already open.
COLORREF CZeltCommonMessageBox::m_clrText = 0;

/// What a box holds while its dialog runs.
struct CZeltCommonMessageBox::Parts
{
    // Declared first and therefore destroyed last, after the frame and the controls attached to
    // its widgets.
    std::unique_ptr<QDialog> dialog;
    CZeltWindowBackgroundSkin frameSkin;
    CZeltStaticBitmapSkin iconSkin;
    CZeltWindowBackgroundCtrl frame;
    CZeltStaticCtrl text;
    CZeltStaticCtrl icon;
    std::array<CZeltCommonButtonCtrl, 4> buttons;
    QFont messageFont;
    QRect textRect;
    std::uint32_t iconId = 0;
    int defaultId = 0;
    // Reported when the dialog finishes without passing through EndDialog.
    int result = IDCANCEL;
};

CZeltCommonMessageBox::CZeltCommonMessageBox(const QString& text, const QString& caption,
                                             std::uint32_t type)
    : m_text(text)
    , m_caption(caption)
    , m_type(type)
    , m_parts(std::make_unique<Parts>())
{
    m_parts->frameSkin.Load();
}

CZeltCommonMessageBox::~CZeltCommonMessageBox()
{
    // The box is the dialog's event filter, so it is taken off first; otherwise events raised
    // during the teardown would still arrive here.
    if (m_parts->dialog)
        m_parts->dialog->removeEventFilter(this);
    FreeResources();
    m_parts->iconSkin.Unload();
    m_parts->frameSkin.Unload();
}

void CZeltCommonMessageBox::SetTextColor(COLORREF colour)
{
    m_clrText = colour;
}

int CZeltCommonMessageBox::Show(QWidget* owner, const QString& text, const QString& caption,
                                std::uint32_t type)
{
    QApplication* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Widgets need a QApplication; a missing or plain core application gives -1, which is also the
    // result when no dialog could be created.
    if (!application)
        return -1;
    if (QThread::currentThread() == application->thread())
        return ShowHere(owner, text, caption, type);
    int result = -1;
    // The lambda captures the caller's locals by reference, so this relies on callOnThread
    // returning only after the lambda has run.
    platform::callOnThread(application, [&] { result = ShowHere(owner, text, caption, type); });
    return result;
}

int CZeltCommonMessageBox::ShowHere(QWidget* owner, const QString& text, const QString& caption,
                                    std::uint32_t type)
{
    CZeltCommonMessageBox box(text, caption, type);
    QDialog* dialog = box.CreateDialog(owner);
    if (!dialog)
        return -1;
    dialog->exec();
    // exec's own return value is ignored; the result is the id kept by EndDialog, read before the
    // box goes out of scope.
    return box.m_parts->result;
}

platform::DialogTemplate CZeltCommonMessageBox::CreateDialogTemplate()
{
    platform::DialogTemplate dialog;
    dialog.style = kBoxStyle;
    dialog.extendedStyle = CZeltLib::IsLayoutRTL() ? CRTLHelper::kLayoutRtl : 0;
    dialog.font = {QStringLiteral("Ms Sans Serif"), 8};
    dialog.size = QSize(188, 62);
    struct Item
    {
        int x;
        int id;
    };
    // All four buttons go into the template whatever the type is; ArrangeButtons chooses the row
    // that fits the type afterwards.
    for (const Item& item : {Item{4, IDOK}, Item{122, IDYES}, Item{179, IDNO}, Item{65, IDCANCEL}})
        PutItemToTemplate(dialog, QPoint(item.x, 44), QSize(57, 14), kButtonStyle, item.id,
                          kButtonClass);
    return dialog;
}

void CZeltCommonMessageBox::PutItemToTemplate(platform::DialogTemplate& dialog, QPoint position,
                                              QSize size, std::uint32_t style, std::int32_t id,
                                              std::uint16_t classOrdinal)
{
    static constexpr std::array kClassNames{u"Button",  u"Edit",      u"Static",
                                            u"ListBox", u"ScrollBar", u"ComboBox"};
    // The ordinals count up from 0x0080, so 0x0082 gives index 2, "Static". A smaller ordinal
    // makes the difference negative, which turns into a huge std::size_t, fails the range check
    // and gives an empty class name.
    const std::size_t index = std::size_t(classOrdinal - kButtonClass);
    const QString className =
        index < kClassNames.size() ? QString::fromUtf16(kClassNames[index]) : QString();
    dialog.items.push_back({className, id, {}, style, 0, QRect(position, size)});
}

void CZeltCommonMessageBox::ResizeDialog(int currentWidth, int width, int height, QRect* client)
{
    widenDialog(m_parts->dialog.get(), currentWidth, width, height, client);
}

QDialog* CZeltCommonMessageBox::CreateDialog(QWidget* owner)
{
    // A second call returns the existing dialog and ignores the new owner.
    if (m_parts->dialog)
        return m_parts->dialog.get();
    m_parts->dialog = buildDialog(CreateDialogTemplate(), owner);
    m_hWnd = m_parts->dialog.get();
    // Installed before OnInitDialog, so the box already sees the events of its own setup.
    m_parts->dialog->installEventFilter(this);
    OnInitDialog();
    return m_parts->dialog.get();
}

void CZeltCommonMessageBox::OnInitDialog()
{
    QDialog* dialog = m_parts->dialog.get();
    const ModuleHandle theme = CResHandler::instance().GetThemeInstance();
    // Has to live to the end of this method, as CreateTextAndIcon also loads from the module set
    // here.
    const ThemeModuleScope themeScope(theme);
    const int half = std::abs(screenOf(dialog->parentWidget()).width()) / 2;

    CreateButtons();
    // Read only after CreateButtons has put the skin on the OK button; 50 by 50 is used when that
    // control has no window.
    const QSize button =
        m_parts->buttons[0].GetHWND() ? m_parts->buttons[0].GetHWND()->size() : QSize(50, 50);
    const int captionPicture = pictureWidth(theme, kCaptionWidthPicture);

    loadPrivateFontsOnce();
    const QFontMetrics captionMetrics(suiteFont(17, 400));
    const QSize caption = captionMetrics.size(Qt::TextSingleLine, m_caption);
    m_parts->messageFont = suiteFont(15, 500);
    m_parts->iconId = SetDialogIcon();
    const bool withIcon = m_parts->iconId != 0;

    QRect& textRect = m_parts->textRect;
    // Only the left and top count for now: 74 with an icon, 21 without. Width and height follow
    // once the dialog has its final width.
    textRect = QRect(QPoint(withIcon ? kIconSize + 42 : 21, 21), QSize(0, 0));
    // On a screen 1920 wide, half is 960, so the text may be 897 wide beside an icon and 918
    // without one.
    const int maxWidth = half - 42 - (withIcon ? 21 : 0);
    const QFontMetrics metrics(m_parts->messageFont);
    // The text is first measured with its own line breaks only. If it is too wide it is measured
    // again with word wrap, in a rectangle so tall that the height sets no practical limit.
    QSize text = metrics.size(0, m_text);
    if (text.width() > maxWidth)
        text =
            metrics.boundingRect(QRect(0, 0, maxWidth, 1 << 20), Qt::TextWordWrap, m_text).size();

    // A text 200 wide needs 200 + 116 = 316 with an icon and 263 without. The next line raises
    // this when the caption with its picture needs more.
    int width = text.width() + (withIcon ? kIconSize + 84 : 63);
    width = std::max(width, captionPicture + caption.width() + 42);
    // The text height counts twice: with 20 for text and caption and 50 for the button, the height
    // is 40 + 20 + 50 + 63 = 173.
    const int height = 2 * text.height() + caption.height() + button.height() + 63;
    if (width > 0)
        dialog->resize(width, height);

    // This may widen the dialog, so centring and the final text rectangle have to come after it.
    ArrangeButtons(button.width(), button.height());
    CenterWindow(dialog, dialog->parentWidget());
    // The top moves down from 21 to 51, and the width now runs to the dialog's right edge.
    textRect = QRect(textRect.left(), textRect.top() + 30, dialog->width() - textRect.left(),
                     text.height());
    CreateTextAndIcon();
    dialog->setWindowTitle(m_caption);
}

void CZeltCommonMessageBox::CreateButtons()
{
    QDialog* dialog = m_parts->dialog.get();
    m_parts->frame.SetSkin(&m_parts->frameSkin);
    m_parts->frame.SubclassWindow(dialog, dialog, nullptr,
                                  CZeltWindowBackgroundCtrl::CAPTION_CLOSE
                                      | CZeltWindowBackgroundCtrl::CAPTION_ISDIALOG);
    for (std::size_t index = 0; index < kButtonLooks.size(); ++index) {
        const ButtonLook& look = kButtonLooks[index];
        CZeltCommonButtonCtrl& button = m_parts->buttons[index];
        QWidget* widget = dialogItem(dialog, std::uint32_t(look.id));
        // A button that is missing or cannot be skinned is passed over, and the others are still
        // set up.
        if (!widget || !button.SubclassWindow(widget, kCommonButtonMedium))
            continue;
        // A check mark, a cross and a stop sign read the same right to left: none is mirrored.
        button.SetButtonIcon(look.icon, look.disabledIcon, CZeltCommonButtonCtrl::kKeepUnmirrored);
        const QString caption = Ostrel_LoadString(look.caption);
        button.SetTooltip(caption);
        widget->setWindowTitle(caption);
        widget->setAccessibleName(caption);
        if (auto* push = qobject_cast<QAbstractButton*>(widget))
            push->setText(caption);
        widget->setEnabled(true);
    }
}

std::uint32_t CZeltCommonMessageBox::SetDialogIcon() const
{
    return iconIdOf(m_type);
}

void CZeltCommonMessageBox::ArrangeButtons(int buttonWidth, int buttonHeight)
{
    QDialog* dialog = m_parts->dialog.get();
    const MessageBoxButtonSet* set = findButtonSet(kButtonSets, m_type);
    // A type that matches no set keeps the template's buttons, and defaultId stays 0.
    if (!set) {
        fitTemplateButtons(dialog);
        return;
    }
    const int count = int(set->ids.size());
    // Two buttons 50 wide need at least 100 + 63 = 163, with 21 around and between them.
    const int minimum = count * buttonWidth + 21 * (count + 1);
    ResizeDialog(dialog->width(), minimum, dialog->height(), nullptr);
    m_parts->defaultId = defaultButtonOf(*set, m_type);
    // The row is set from the right, allowing 5 between buttons and 20 at the edge. In a dialog
    // 300 wide, two buttons 50 wide start at 300 - 100 - 5 - 20 = 175. The width is read again
    // here because ResizeDialog may have changed it.
    placeButtonRow(dialog, *set, dialog->width() - count * buttonWidth - 5 * (count - 1) - 20,
                   CZeltWindowBackgroundCtrl::BottomRowTop(buttonHeight, dialog->height()),
                   buttonWidth, m_parts->defaultId,
                   [this](std::size_t index) { m_parts->buttons[index].UnsubclassWindow(true); });
}

void CZeltCommonMessageBox::CreateTextAndIcon()
{
    QDialog* dialog = m_parts->dialog.get();
    // If the control cannot be created the text is left out, but the icon is still attempted.
    if (QWidget* text =
            m_parts->text.Create(dialog, m_parts->textRect, 0, kTextControlStyle | 0x80)) {
        if (auto* label = qobject_cast<QLabel*>(text))
            label->setText(m_text);
        text->setFont(m_parts->messageFont);
        text->setAccessibleName(m_text);
        m_parts->text.SetTextColor(m_clrText);
        text->show();
    }
    if (m_parts->iconId == 0)
        return;

    CZeltStaticBitmapSkinDef definition;
    definition.m_nBitmapId = kIconPicture;
    definition.m_nStretch = 1;
    definition.m_nNoMirror = 1;
    m_parts->iconSkin.SetSkinDef(definition);
    m_parts->iconSkin.Load();
    QRect iconRect(QPoint(21, m_parts->textRect.top()), QSize(0, 0));
    CZeltBitmap* picture = nullptr;
    // This picture is loaded just to learn its size and released at once; the skin has loaded its
    // own. If loading fails, the icon's rectangle stays empty.
    if (CZeltResourceManager::LoadLayoutBitmap(&picture, CZeltLib::m_hInstRes, kIconPicture)) {
        iconRect.setSize(QSize(picture->GetWidth(), picture->GetHeight()));
        CZeltResourceManager::UnloadBitmap(&picture);
    }
    if (QWidget* icon = m_parts->icon.Create(dialog, iconRect, 0, kTextControlStyle)) {
        m_parts->icon.SetSkin(&m_parts->iconSkin);
        icon->show();
    }
}

void CZeltCommonMessageBox::EndDialog(int id)
{
    // The id is stored before done ends exec, since ShowHere reads it straight afterwards.
    m_parts->result = id;
    FreeResources();
    if (m_parts->dialog)
        m_parts->dialog->done(id);
}

void CZeltCommonMessageBox::FreeResources()
{
    // Runs in EndDialog and again in the destructor, so it must cope with buttons already
    // destroyed, and with a null dialog if none was ever created.
    destroyBoxButtons(m_parts->dialog.get(), m_parts->buttons);
}

bool CZeltCommonMessageBox::WindowProc(QEvent* event)
{
    // There are three outcomes: no value lets the event go on, 0 swallows it and keeps the box
    // open, and any other id ends the box.
    const std::optional<int> ending =
        endingButtonOf(event, m_parts->dialog.get(), m_parts->defaultId);
    if (!ending)
        return false;
    if (*ending != 0)
        EndDialog(*ending);
    return true;
}

} // namespace ostrel
