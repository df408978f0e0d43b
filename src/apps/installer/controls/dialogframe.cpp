#include "installer/controls/dialogframe.h"

#include "installer/controls/imagebutton.h"
#include "installer/controls/look.h"
#include "installer/controls/skinimage.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace installer {
namespace {

enum FrameImage : int { kBottom = 750, kMiddle = 751, kTop = 752, kLogo = 701 };
/// The frame pieces begin with a margin that the dialog leaves out.
constexpr int kPieceMargin = 6;
constexpr int kCaptionBand = 30;

} // namespace

CDialogFrame::CDialogFrame()
    : CWindowBase(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
}

CDialogFrame::~CDialogFrame() = default;

void CDialogFrame::CreateButtons(const std::vector<DialogButton>& buttons)
{
    m_buttons.clear();
    for (const DialogButton& made : buttons) {
        auto button = std::make_unique<CImageButton>(this, made.id);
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
    m_close->move(351 - m_close->width(), 0);
}

CImageButton* CDialogFrame::FocusedButton() const
{
    for (const auto& button : m_buttons) {
        if (button->hasFocus())
            return button.get();
    }
    return m_close && m_close->hasFocus() ? m_close.get() : nullptr;
}

int CDialogFrame::RunModal(QWidget* owner, const QString& caption, int height, int positionHeight)
{
    m_caption = caption;
    setWindowTitle(caption);
    QRect area = owner ? owner->frameGeometry() : QRect();
    if (area.isEmpty() && QGuiApplication::primaryScreen())
        area = QGuiApplication::primaryScreen()->availableGeometry();
    resize(kWidth, height);
    move(area.left() + (area.width() - kWidth) / 2,
         area.top() + (area.height() - positionHeight) / 2);
    if (owner) {
        owner->setEnabled(false);
        winId();
        if (owner->window()->windowHandle())
            windowHandle()->setTransientParent(owner->window()->windowHandle());
    }
    QEventLoop loop;
    m_loop = &loop;
    show();
    raise();
    activateWindow();
    loop.exec();
    m_loop = nullptr;
    hide();
    if (owner) {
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

void CDialogFrame::PaintFrame(QPainter& painter) const
{
    const QImage top = SkinImage(kTop);
    const QImage middle = SkinImage(kMiddle);
    const QImage bottom = SkinImage(kBottom);
    const int w = width();
    const int h = height();
    if (!top.isNull())
        painter.drawImage(QPoint(0, 0), top,
                          QRect(kPieceMargin, 4, top.width() - kPieceMargin, top.height() - 4));
    if (!middle.isNull() && !top.isNull() && !bottom.isNull())
        painter.drawImage(
            QRect(0, top.height() - 4, middle.width(), h - bottom.height() - top.height() + 13),
            middle, QRect(kPieceMargin, 0, middle.width() - kPieceMargin, middle.height()));
    if (!bottom.isNull())
        painter.drawImage(QRect(0, h - bottom.height() + 9, w, bottom.height()), bottom,
                          QRect(kPieceMargin, 0, bottom.width() - kPieceMargin, bottom.height()));
    const QImage logo = SkinImage(kLogo);
    DrawSkin(painter, IsRightToLeft() ? 363 - logo.width() : 5, 5, logo);
}

void CDialogFrame::PaintCaption(QPainter& painter) const
{
    const QImage logo = SkinImage(kLogo);
    painter.setPen(CaptionTextColour());
    const int left = logo.width() + 5;
    DrawLine(painter, this, QRect(left, 0, 311 - left, kCaptionBand), m_caption, GetCaptionFont());
}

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

void CDialogFrame::mousePressEvent(QMouseEvent* event)
{
    if (event->position().y() < kCaptionBand && windowHandle()) {
        windowHandle()->startSystemMove();
        return;
    }
    CWindowBase::mousePressEvent(event);
}

void CDialogFrame::closeEvent(QCloseEvent* event)
{
    // The dialog ends only through its buttons.
    event->ignore();
}

} // namespace installer
