#include "installer/controls/alertdlg.h"

#include "installer/controls/imagebutton.h"
#include "installer/controls/look.h"
#include "installer/controls/skinimage.h"

#include <QPainter>

namespace installer {
namespace {

constexpr int kTextLeft = 78;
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
    BeginShow(text, kTextLeft, 90);
    LayOutButtons(ButtonsOf(style));
    BuildAccessible(int(Buttons().size()) + 1, nullptr);
    return RunModal(owner, caption, height());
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
    PaintMessage(painter);
    PaintCaption(painter);
}

} // namespace installer
