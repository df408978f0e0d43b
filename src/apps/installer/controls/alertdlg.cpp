#include "installer/controls/alertdlg.h"

#include "installer/controls/accessibleobject.h"
#include "installer/controls/imagebutton.h"
#include "installer/controls/look.h"
#include "installer/controls/skinimage.h"

#include <QPainter>

namespace installer {
namespace {

constexpr int kTextLeft = 78;
constexpr int kTextRight = 339;
constexpr int kTextTop = 51;
constexpr int kIcon = 728;

/// The order in which Enter looks for the focused button.
constexpr int kEnterOrder[] = {1, 6, 2, 7, 10, 11, 3, 4, 5};

} // namespace

CAlertDlg::CAlertDlg()
{
    setObjectName(QStringLiteral("QuibAlertDlgClass"));
}

std::vector<DialogButton> CAlertDlg::ButtonsOf(int style)
{
    const DialogButton ok{1, 20111, 722};
    const DialogButton cancel{2, 20104, 713};
    const DialogButton abort{3, 20244, 713};
    const DialogButton retry{4, 20243, 726};
    const DialogButton ignore{5, 20106, 724};
    const DialogButton yes{6, 20242, 722};
    const DialogButton no{7, 20110, 843};
    switch (style & 0xF) {
    case 1:
        return {ok, cancel};
    case 2:
        return {abort, retry, ignore};
    case 3:
        return {yes, no, cancel};
    case 4:
        return {yes, no};
    case 5:
        return {retry, abort};
    case 6:
        return {cancel, {10, 20243, 726}, {11, 20106, 724}};
    default:
        return {ok};
    }
}

int CAlertDlg::Show(QWidget* owner, const QString& text, const QString& caption, int style)
{
    // Every call starts afresh: an Enter without a focused button must not return an earlier
    // answer, and screen readers must hear this call's message and buttons.
    m_result = 2;
    m_text = text;
    const int textHeight = MeasureParagraph(kTextRight - kTextLeft, text, GetTextFont());
    m_textRect = QRect(kTextLeft, kTextTop, kTextRight - kTextLeft, textHeight);
    const int height = m_textRect.top() + textHeight + 90;
    ApplyReadingDirection();
    CreateButtons(ButtonsOf(style));
    CreateCloseButton();
    resize(kWidth, height);
    PlaceButtons();
    BuildAccessible();
    SetText(caption);
    return RunModal(owner, caption, height, height);
}

void CAlertDlg::PlaceButtons()
{
    const auto& buttons = Buttons();
    if (buttons.empty())
        return;
    const int w = buttons.front()->width();
    const int h = buttons.front()->height();
    const int top = height() - h - 16;
    std::vector<int> lefts;
    if (buttons.size() == 1)
        lefts = {(kWidth - w) / 2};
    else if (buttons.size() == 2)
        lefts = {(355 - 2 * w) / 2, 190};
    else
        lefts = {(342 - 3 * w) / 2, (kWidth - w) / 2, (w + kWidth) / 2 + 13};
    for (std::size_t index = 0; index < buttons.size(); ++index)
        buttons[index]->setGeometry(Visual(this, QRect(lefts[index], top, w, h)));
    CloseButton()->move(VisualX(this, 351 - CloseButton()->width(), CloseButton()->width()), 0);
}

void CAlertDlg::BuildAccessible()
{
    CAccessibleObject* accessible =
        CreateAccessible(int(Buttons().size()) + 1, QAccessible::Window);
    accessible->SetName(QString());
    for (const auto& button : Buttons())
        accessible->AddChildWindow(button.get());
    auto* message = new CAccessibleObject(this, 0);
    message->SetName(m_text);
    message->SetRole(QAccessible::StaticText);
    message->SetReportsFocus(true);
    accessible->AddChildObject(message);
}

bool CAlertDlg::Command(int id, int)
{
    if (id == 1) {
        CImageButton* focused = FocusedButton();
        if (focused == CloseButton() && focused) {
            m_result = 8;
        } else if (focused) {
            for (const int candidate : kEnterOrder) {
                if (focused->ControlId() == candidate)
                    m_result = candidate;
            }
        }
    } else {
        m_result = id;
    }
    Quit();
    return true;
}

void CAlertDlg::showEvent(QShowEvent* event)
{
    CDialogFrame::showEvent(event);
    // The first of OK or Yes, Continue, Retry, Cancel takes the focus.
    for (const int slot : {1, 6, 11, 5, 4, 10, 2, 3}) {
        for (const auto& button : Buttons()) {
            if (button->ControlId() == slot) {
                button->setFocus(Qt::ActiveWindowFocusReason);
                return;
            }
        }
    }
}

void CAlertDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintFrame(painter);
    DrawSkin(painter, VisualX(this, 29, SkinImage(kIcon).width()), 51, SkinImage(kIcon));
    painter.setPen(TextColour());
    DrawParagraph(painter, this, m_textRect.left(), m_textRect.top(), m_textRect.right() + 1,
                  m_text, GetTextFont());
    PaintCaption(painter);
}

} // namespace installer
