/*
 * Lays out, paints and runs a modal dialog for a derived class. BeginShow comes first, since it
 * measures the message and sets the window's height; LayOutButtons places the buttons from that
 * height, and BuildAccessible needs both the message and the buttons. RunModal then blocks in a
 * local event loop until Quit ends it, and returns m_result. If one of the three frame pieces is
 * absent from the skin, the frame is drawn from the widget style instead.
 */
#include "installer/controls/dialogframe.h"

#include "installer/controls/accessibleobject.h"
#include "installer/controls/imagebutton.h"
#include "installer/controls/look.h"
#include "installer/controls/skinimage.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace installer {
namespace {

enum FrameImage : int { kBottom = 750, kMiddle = 751, kTop = 752, kLogo = 701 };
/// The frame pieces begin with a margin that the dialog leaves out.
constexpr int kPieceMargin = 6;
constexpr int kCaptionBand = 30;
constexpr int kTextRight = 339;
constexpr int kTextTop = 51;
/// The row of buttons keeps this far above the dialog's bottom.
constexpr int kButtonsBottom = 16;

} // namespace

CDialogFrame::CDialogFrame()
    : CWindowBase(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
}

// Defined here, where CImageButton is a complete type, because the header only declares the class
// that its unique_ptr members delete.
CDialogFrame::~CDialogFrame() = default;

int CDialogFrame::BeginShow(const QString& text, int textLeft, int extraHeight)
{
    m_result = 2;
    m_message = text;
    ApplyReadingDirection();
    const int textHeight = MeasureParagraph(kTextRight - textLeft, text, GetTextFont());
    // With textLeft 20 and a text 40 high, the rectangle is 319 wide, the bottom returned is 91,
    // and an extraHeight of 60 makes the window 151 high.
    m_messageRect = QRect(textLeft, kTextTop, kTextRight - textLeft, textHeight);
    const int bottom = kTextTop + textHeight;
    resize(kWidth, bottom + extraHeight);
    return bottom;
}

void CDialogFrame::LayOutButtons(const std::vector<DialogButton>& buttons)
{
    CreateButtons(buttons);
    CreateCloseButton();
    m_close->move(VisualX(this, 351 - m_close->width(), m_close->width()), 0);
    if (m_buttons.empty())
        return;
    // Every button takes the size of the widest, which is every button's with the skin's faces.
    int w = 0;
    int h = 0;
    for (const auto& button : m_buttons) {
        w = std::max(w, button->width());
        h = std::max(h, button->height());
    }
    const int top = height() - h - kButtonsBottom;
    // The positions keep the buttons about 13 apart whatever their width. With w = 100, two stand
    // at 77 and 190, and three at 21, 134 and 247.
    std::vector<int> lefts;
    if (m_buttons.size() == 1)
        lefts = {(kWidth - w) / 2};
    else if (m_buttons.size() == 2)
        lefts = {(355 - 2 * w) / 2, 190};
    else
        lefts = {(342 - 3 * w) / 2, (kWidth - w) / 2, (w + kWidth) / 2 + 13};
    for (std::size_t index = 0; index < m_buttons.size() && index < lefts.size(); ++index)
        m_buttons[index]->setGeometry(Visual(this, QRect(lefts[index], top, w, h)));
}

void CDialogFrame::BuildAccessible(int capacity, QWidget* first)
{
    CAccessibleObject* accessible = CreateAccessible(capacity, QAccessible::Window);
    accessible->SetName(QString());
    if (first)
        accessible->AddChildWindow(first);
    for (const auto& button : m_buttons)
        accessible->AddChildWindow(button.get());
    auto* message = new CAccessibleObject(this, 0);
    message->SetName(m_message);
    message->SetRole(QAccessible::StaticText);
    message->SetReportsFocus(true);
    // A child that was refused has not been taken over, so it is still this method's to delete.
    if (!accessible->AddChildObject(message))
        delete message;
}

void CDialogFrame::CreateButtons(const std::vector<DialogButton>& buttons)
{
    // Clearing destroys the buttons of an earlier show, so pointers taken from Buttons() or
    // FocusedButton() do not outlast this call.
    m_buttons.clear();
    for (const DialogButton& made : buttons) {
        auto button = std::make_unique<CImageButton>(this, made.id);
        // The type comes first, then the icon, then the text: without a face picture SetTextById
        // resizes the button, and that size depends on the type and the icon.
        button->SetButtonType(kFacesPush);
        button->SetIcon(made.iconId);
        button->SetTextById(made.textId);
        m_buttons.push_back(std::move(button));
    }
}

void CDialogFrame::CreateCloseButton()
{
    m_close = std::make_unique<CImageButton>(this, kCloseId);
    m_close->SetButtonType(kFacesClose);
    m_close->SetTextById(20105);
    m_close->setFocusPolicy(Qt::ClickFocus);
}

CImageButton* CDialogFrame::FocusedButton() const
{
    for (const auto& button : m_buttons) {
        if (button->hasFocus())
            return button.get();
    }
    return m_close && m_close->hasFocus() ? m_close.get() : nullptr;
}

int CDialogFrame::RunModal(QWidget* owner, const QString& caption, int positionHeight)
{
    m_caption = caption;
    SetText(caption);
    QRect area = owner ? owner->frameGeometry() : QRect();
    // Without an owner, or with one whose geometry is empty, the dialog is centred on the primary
    // screen's available area.
    if (area.isEmpty() && QGuiApplication::primaryScreen())
        area = QGuiApplication::primaryScreen()->availableGeometry();
    move(area.left() + (area.width() - kWidth) / 2,
         area.top() + (area.height() - positionHeight) / 2);
    if (owner) {
        owner->setEnabled(false);
        // Forces the native window into being; before that, windowHandle() could be null in the
        // next step.
        winId();
        if (owner->window()->windowHandle())
            windowHandle()->setTransientParent(owner->window()->windowHandle());
    }
    // The loop lives on this stack frame, so m_loop is cleared as soon as exec returns, and a
    // later Quit finds nothing to end.
    QEventLoop loop;
    m_loop = &loop;
    show();
    raise();
    activateWindow();
    loop.exec();
    m_loop = nullptr;
    hide();
    if (owner) {
        // Enabled first, because a disabled widget cannot take the focus back.
        owner->setEnabled(true);
        owner->window()->activateWindow();
        owner->setFocus();
    }
    return m_result;
}

void CDialogFrame::Quit(int result)
{
    m_result = result;
    Quit();
}

void CDialogFrame::Quit()
{
    if (m_loop)
        m_loop->quit();
}

bool CDialogFrame::HasSkinnedFrame() const
{
    return !SkinImage(kTop).isNull() && !SkinImage(kMiddle).isNull()
           && !SkinImage(kBottom).isNull();
}

void CDialogFrame::PaintBuiltInFrame(QPainter& painter) const
{
    painter.fillRect(rect(), palette().window());
    painter.fillRect(QRect(0, 0, width(), kCaptionBand), palette().highlight());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CDialogFrame::PaintFrame(QPainter& painter) const
{
    const QImage logo = SkinImage(kLogo);
    if (!HasSkinnedFrame()) {
        PaintBuiltInFrame(painter);
        DrawSkin(painter, IsRightToLeft() ? 363 - logo.width() : 5, 5, logo);
        return;
    }
    const QImage top = SkinImage(kTop);
    const QImage middle = SkinImage(kMiddle);
    const QImage bottom = SkinImage(kBottom);
    const int w = width();
    const int h = height();
    if (!top.isNull())
        painter.drawImage(QPoint(0, 0), top,
                          QRect(kPieceMargin, 4, top.width() - kPieceMargin, top.height() - 4));
    // The middle takes the window's width, as the bottom does: stretched to the picture's own
    // width, its right edge fell outside the window.
    if (!middle.isNull() && !top.isNull() && !bottom.isNull())
        painter.drawImage(QRect(0, top.height() - 4, w, h - bottom.height() - top.height() + 13),
                          middle,
                          QRect(kPieceMargin, 0, middle.width() - kPieceMargin, middle.height()));
    // The middle ends where this piece starts, at h - bottom.height() + 9. With h = 200, a top 40
    // high and a bottom 30 high, the middle runs from 36 for 143 rows to 179; the bottom's last 9
    // rows fall below the window and are clipped.
    if (!bottom.isNull())
        painter.drawImage(QRect(0, h - bottom.height() + 9, w, bottom.height()), bottom,
                          QRect(kPieceMargin, 0, bottom.width() - kPieceMargin, bottom.height()));
    DrawSkin(painter, IsRightToLeft() ? 363 - logo.width() : 5, 5, logo);
}

void CDialogFrame::PaintMessage(QPainter& painter) const
{
    painter.setPen(TextColour());
    DrawParagraph(painter, this, m_messageRect.left(), m_messageRect.top(),
                  m_messageRect.right() + 1, m_message, GetTextFont());
}

void CDialogFrame::PaintCaption(QPainter& painter) const
{
    const QImage logo = SkinImage(kLogo);
    // The configured colour is for the skin's band; the style's band has a text colour of its own.
    painter.setPen(HasSkinnedFrame() ? CaptionTextColour()
                                     : palette().color(QPalette::HighlightedText));
    const int left = logo.width() + 5;
    DrawLine(painter, this, QRect(left, 0, 311 - left, kCaptionBand), m_caption, GetCaptionFont());
}

// Enter and Escape go through Command, as CImageButton::Press does, so they act like buttons with
// the ids 1 and 2.
void CDialogFrame::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Command(1);
        return;
    case Qt::Key_Escape:
        Command(2);
        return;
    default:
        CWindowBase::keyPressEvent(event);
    }
}

// A frameless window has no title bar of its own, so a press in the band hands the move to the
// window system.
void CDialogFrame::mousePressEvent(QMouseEvent* event)
{
    if (event->position().y() < kCaptionBand && windowHandle()) {
        windowHandle()->startSystemMove();
        return;
    }
    CWindowBase::mousePressEvent(event);
}

// A close that hid the window would not call Quit, and RunModal would stay in its loop with the
// owner disabled.
void CDialogFrame::closeEvent(QCloseEvent* event)
{
    // The dialog ends only through its buttons.
    event->ignore();
}

} // namespace installer
