#include "ostrel/filedialog/zeltfiledlg.h"

#include "ostrel/dialogs/centerwindow.h"
#include "ostrel/filedialog/filedialogstate.h"
#include "ostrel/filedialog/filedialogwindow.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QResizeEvent>
#include <QToolBar>

namespace ostrel {

namespace {

/// Child, visible, clipping its siblings and children, a static that draws itself.
constexpr std::uint32_t kBandStyle = 0x56000007;
/// What a tool button needs around its icon.
constexpr int kToolbarInset = 8;

COLORREF colorRefOf(const QColor& colour)
{
    return COLORREF(colour.red()) | (COLORREF(colour.green()) << 8)
           | (COLORREF(colour.blue()) << 16);
}

} // namespace

CZeltFileDlg* CZeltFileDlg::m_pInstance = nullptr;
CZeltFileDlgSkin* CZeltFileDlg::m_pDefaultSkin = nullptr;

CZeltFileDlg::CZeltFileDlg(SystemFunction function, const OPENFILENAMEW* record)
    : m_function(function)
{
    if (record)
        m_record = *record;
    m_pInstance = this;
}

CZeltFileDlg::~CZeltFileDlg()
{
    if (m_pInstance == this)
        m_pInstance = nullptr;
}

bool CZeltFileDlg::GetOpenFileNameW(OPENFILENAMEW* record)
{
    CZeltFileDlg frame(&CFD_GetOpenFileName, record);
    const bool chosen = frame.DoModal() == 1;
    frame.GetData(record);
    return chosen;
}

bool CZeltFileDlg::GetSaveFileNameW(OPENFILENAMEW* record)
{
    CZeltFileDlg frame(&CFD_GetSaveFileName, record);
    const bool chosen = frame.DoModal() == 1;
    frame.GetData(record);
    return chosen;
}

void CZeltFileDlg::SetSkin(CZeltFileDlgSkin* skin)
{
    m_skin = skin;
    m_top.SetSkin(skin ? &skin->top() : nullptr);
    m_navigation.SetSkin(skin ? &skin->navigation() : nullptr);
    m_inner.SetSkin(skin ? &skin->inner() : nullptr);
    m_left.SetSkin(skin ? &skin->left() : nullptr);
}

void CZeltFileDlg::SetControlText(int id, const QString& text)
{
    if (m_dialog)
        m_dialog->setControlText(id, text);
}

void CZeltFileDlg::GetData(OPENFILENAMEW* record) const
{
    if (record)
        *record = m_record;
}

int CZeltFileDlg::DoModal()
{
    if (m_pInstance != this || !m_function)
        return -1;
    if (!m_skin)
        SetSkin(m_pDefaultSkin);
    if (!m_skin)
        return -1;
    m_record.Flags |= OFN_ENABLESIZING | OFN_EXPLORER | OFN_ENABLEHOOK;
    m_record.lpfnHook = &CZeltFileDlg::OFNHookProc;
    if (m_function(&m_record))
        return 1;
    return CommDlgExtendedError() != 0 ? -1 : 2;
}

std::intptr_t CZeltFileDlg::OFNHookProc(QWidget* dialog, std::uint32_t message, std::uintptr_t,
                                        std::intptr_t lParam)
{
    CZeltFileDlg* frame = m_pInstance;
    if (!frame)
        return 0;
    switch (message) {
    case WM_INITDIALOG:
        if (auto* window = qobject_cast<CFileDialogWindow*>(dialog); window && !frame->m_dialog)
            frame->OnInitDialog(*window);
        break;
    case WM_NOTIFY:
        if (frame->m_dialog)
            frame->OnNotify(reinterpret_cast<const OFNOTIFYW*>(lParam)->code);
        break;
    case WM_DESTROY:
        if (frame->m_dialog)
            frame->m_dialog->removeEventFilter(frame);
        frame->m_dialog = nullptr;
        break;
    default:
        break;
    }
    return 0;
}

void CZeltFileDlg::OnInitDialog(CFileDialogWindow& dialog)
{
    m_dialog = &dialog;
    m_skin->Load();
    m_frame = new QWidget(&dialog);
    m_frame->setGeometry(dialog.rect());
    m_frame->lower();

    const COLORREF face = colorRefOf(QApplication::palette().color(QPalette::Button));
    m_backgroundSkin.SetSkinDef({face, face});
    m_background.SetSkin(&m_backgroundSkin);
    m_background.Create(m_frame, m_frame->rect(), 0, kBandStyle);
    createBands(m_frame->rect(), dialog.width());
    placeStandardControls(dialog);
    dialog.installEventFilter(this);
}

void CZeltFileDlg::createBands(const QRect& frame, int dialogWidth)
{
    QWidget* background = m_background.GetHWND();
    m_top.Create(background, QRect(0, 0, dialogWidth, frame.height()), 0, kBandStyle);
    m_top.SizeToContent();
    const int topHeight = m_top.GetHWND()->height();
    const int topWidth = m_top.GetHWND()->width();

    m_navigation.Create(background, QRect(0, topHeight, frame.width(), frame.height() - topHeight),
                        0, kBandStyle);
    m_navigation.SizeToContent();
    const int navigationHeight = m_navigation.GetHWND()->height();

    m_inner.Create(m_navigation.GetHWND(), m_navigation.GetHWND()->rect(), kInnerBarId, kBandStyle);
    m_inner.SizeToContent();
    const int innerHeight = m_inner.GetHWND()->height();

    const int belowNavigation = topHeight + navigationHeight;
    m_left.Create(background,
                  QRect(0, belowNavigation, frame.width(), frame.height() - belowNavigation), 0,
                  kBandStyle);
    m_left.SizeToContent();
    const int leftWidth = m_left.GetHWND()->width();

    m_inner.GetHWND()->setGeometry(leftWidth, navigationHeight / 2 - innerHeight / 2, topWidth,
                                   innerHeight);
    m_placeholderOffset = QPoint(leftWidth, belowNavigation);
}

/// The standard controls start beside the left band and below the navigation band, with the
/// look-in row, their first, centred in the navigation band.
void CZeltFileDlg::placeStandardControls(CFileDialogWindow& dialog)
{
    const int topHeight = m_top.GetHWND()->height();
    const int navigationHeight = m_navigation.GetHWND()->height();
    if (QLayout* outer = dialog.layout())
        outer->setContentsMargins(m_placeholderOffset.x(), topHeight, 0, 0);
    QWidget* standard = dialog.control(kStandardControls);
    if (auto* grid = standard ? qobject_cast<QGridLayout*>(standard->layout()) : nullptr) {
        QMargins margins = grid->contentsMargins();
        margins.setTop(0);
        grid->setContentsMargins(margins);
        grid->setRowMinimumHeight(0, navigationHeight);
        for (const int id : {kLookInLabel, kLookInBox, kToolbarPlace}) {
            if (QWidget* control = dialog.control(id))
                grid->setAlignment(control, Qt::AlignVCenter);
        }
    }
    // The row is as high as the band, so that the band centres it.
    for (const int id : {kLookInLabel, kLookInBox, kToolbarPlace}) {
        if (QWidget* control = dialog.control(id))
            control->setMaximumHeight(navigationHeight);
    }
    if (auto* toolbar = qobject_cast<QToolBar*>(dialog.control(kToolbarPlace))) {
        toolbar->setStyleSheet(u"QToolBar { background: transparent; border: none; }"_qs);
        const int side = std::min(toolbar->iconSize().height(), navigationHeight - kToolbarInset);
        toolbar->setIconSize(QSize(side, side));
    }
}

bool CZeltFileDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_dialog && event->type() == QEvent::Resize)
        OnSize(static_cast<QResizeEvent*>(event)->size());
    return QObject::eventFilter(watched, event);
}

void CZeltFileDlg::OnSize(QSize size)
{
    if (!m_frame)
        return;
    m_frame->setGeometry(QRect(QPoint(), size));
    m_background.GetHWND()->resize(size);
    QWidget* top = m_top.GetHWND();
    QWidget* navigation = m_navigation.GetHWND();
    QWidget* left = m_left.GetHWND();
    top->resize(size.width(), top->height());
    navigation->resize(size.width(), navigation->height());
    m_inner.GetHWND()->resize(navigation->width() - left->width(), m_inner.GetHWND()->height());
    left->resize(left->width(), size.height() - navigation->height() - top->height());
}

void CZeltFileDlg::OnNotify(int code)
{
    if (code == CDN_INITDONE)
        CenterWindow(m_dialog, m_dialog->parentWidget());
    else if (code == CDN_FOLDERCHANGE && m_frame)
        m_frame->update();
}

} // namespace ostrel
