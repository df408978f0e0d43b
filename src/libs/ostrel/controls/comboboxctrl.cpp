/*
 * Skins an existing QComboBox: it paints the closed box by its state, draws the rows of the drop
 * list through a delegate and fits the edit field between the end caps. Attaching loads and sets
 * the skin first, because the sizing that follows reads the height of its pieces. After that,
 * mouse events move the state between normal, hot and pressed, and a change asks for a repaint,
 * which rebuilds the back buffer. The item methods forward to the box and report -1, or a count of
 * 0, when none is attached.
 */
#include "ostrel/controls/comboboxctrl.h"

#include "ostrel/controls/skinpieces.h"
#include "ostrel/skin/placement.h"
#include "ostrel/skin/zeltbitmap.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>

namespace ostrel {

namespace {

constexpr int kTextIndent = 5;
constexpr int kIndentStep = 10;
constexpr int kIconGap = 5;
constexpr int kEditTop = 7;
constexpr int kEditHeight = 16;
constexpr int kEditRightMargin = 10;

/// Flat rows of the drop list: white, light blue under the cursor, with the item's indent and
/// icon before its text; from the right under a right-to-left layout.
class ComboRowDelegate : public QAbstractItemDelegate
{
public:
    using QAbstractItemDelegate::QAbstractItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const COLORREF row =
            selected ? CZeltComboBoxCtrl::kSelectedRowColour : CZeltComboBoxCtrl::kRowColour;
        painter->save();
        painter->fillRect(option.rect, colorFromColorRef(row));
        QRect text = option.rect.adjusted(kTextIndent, 0, 0, 0);
        // In a row starting at 0, an indent of 2 puts the icon at 5 + 20 = 25; a 16 pixel icon
        // then moves the text to 46.
        text.setLeft(text.left() + index.data(kComboIndentRole).toInt() * kIndentStep);
        // Positions are worked out from the left and mirrored just before drawing. In a
        // right-to-left row of 200 pixels, an icon at 25 to 40 lands at 159 to 174.
        const auto placed = [&](const QRect& area) {
            return QStyle::visualRect(option.direction, option.rect, area);
        };
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        if (!icon.isNull()) {
            const QSize size = option.decorationSize;
            icon.paint(painter, placed(QRect(QPoint(text.left(), option.rect.top()), size)));
            text.setLeft(text.left() + size.width() + kIconGap);
        }
        painter->setPen(Qt::black);
        painter->setFont(option.font);
        const QFontMetrics metrics(option.font);
        // Shortened to the width left after indent and icon; mirroring does not change that width.
        // The mnemonic flag keeps the ampersand marker out of the measurement.
        const QString shown =
            metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, text.width(),
                               Qt::TextShowMnemonic);
        // The row's side is the list's own direction, whatever the painter's.
        const int side = int(QStyle::visualAlignment(option.direction, Qt::AlignLeft));
        // The shared format's own horizontal alignment is removed, or it would combine with the
        // side chosen here; AlignAbsolute keeps Qt from mirroring that side a second time.
        const int format = CZeltComboBoxStateSkin::textFormat() & ~int(Qt::AlignHorizontal_Mask);
        painter->drawText(placed(text), format | side | Qt::AlignAbsolute, shown);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QFontMetrics metrics(option.font);
        // A font 14 pixels high gives a row of 16, which a 20 pixel icon raises to 20.
        int height = metrics.height() + 2;
        if (!index.data(Qt::DecorationRole).value<QIcon>().isNull())
            height = std::max(height, option.decorationSize.height());
        // The list is as wide as the box; a row too long for it shows its tooltip.
        return QSize(kTextIndent, height);
    }
};

} // namespace

CZeltComboBoxCtrl::CZeltComboBoxCtrl() = default;

CZeltComboBoxCtrl::~CZeltComboBoxCtrl()
{
    // Within a destructor this call reaches this class's own version, which clears the closed
    // handler and detaches the list while the members still exist.
    UnsubclassWindow(true);
    // The owned skin is destroyed before the base class, which must not keep a pointer to it.
    m_skin = nullptr;
}

QComboBox* CZeltComboBoxCtrl::comboBox() const
{
    return qobject_cast<QComboBox*>(m_hWnd.data());
}

QLineEdit* CZeltComboBoxCtrl::editWindow() const
{
    QComboBox* combo = comboBox();
    // Also null for a box that is not editable, as it has no line edit.
    return combo ? combo->lineEdit() : nullptr;
}

void CZeltComboBoxCtrl::SetSkin(CZeltComboBoxSkin* skin)
{
    // The control takes ownership, so the caller must not delete the skin. Setting the same skin
    // again must skip the reset, which would delete the very object being set.
    if (skin != m_ownedSkin.get())
        m_ownedSkin.reset(skin);
    CZeltWindowImpl::SetSkin(skin);
}

bool CZeltComboBoxCtrl::SubclassWindow(QWidget* widget)
{
    auto* combo = qobject_cast<QComboBox*>(widget);
    if (!combo || !CZeltWindowImpl::SubclassWindow(widget))
        return false;
    // Lets moves arrive without a button held, so that the first move after a release makes the
    // box hot again.
    combo->setMouseTracking(true);
    // A skin set before attaching is kept and loaded; otherwise a new one is made, which SetSkin
    // below takes over.
    CZeltComboBoxSkin* skin = m_ownedSkin ? m_ownedSkin.get() : new CZeltComboBoxSkin;
    skin->Load(true);
    SetSkin(skin);
    combo->setItemDelegate(new ComboRowDelegate(combo));
    if (QLineEdit* edit = combo->lineEdit()) {
        QPalette palette = edit->palette();
        // A transparent base and no frame let the painted middle of the box show behind the text.
        palette.setColor(QPalette::Base, Qt::transparent);
        edit->setPalette(palette);
        edit->setFrame(false);
    }
    attachDropList();
    SizeToContent();
    return true;
}

void CZeltComboBoxCtrl::attachDropList()
{
    QComboBox* combo = comboBox();
    if (!combo)
        return;
    m_dropList.SubclassWindow(combo->view());
    // The list holds the mouse while it is open, so that the box never sees the release.
    m_dropList.setClosedHandler([this] {
        // The list may close after the box is gone, and setState needs the widget for its update.
        if (m_hWnd)
            setState(kComboNormal);
    });
}

QWidget* CZeltComboBoxCtrl::UnsubclassWindow(bool force)
{
    // Cleared before the list is detached, so that nothing during the detaching can call back into
    // this control.
    m_dropList.setClosedHandler({});
    if (m_dropList.GetHWND())
        m_dropList.UnsubclassWindow(force);
    return CZeltWindowImpl::UnsubclassWindow(force);
}

void CZeltComboBoxCtrl::SizeToContent()
{
    QComboBox* combo = comboBox();
    if (!combo || !m_skin)
        return;
    const CZeltComboBoxStateSkin& normal = m_skin->state(kComboNormal);
    const SkinStrip strip{normal.left(), normal.middle(), normal.right()};
    int height = 0;
    // The first piece present, in the order left, middle, right, gives the height; the others are
    // not compared.
    for (const CZeltBitmap* piece : {strip.start, strip.middle, strip.end}) {
        if (piece) {
            height = piece->GetHeight();
            break;
        }
    }
    // The skin dictates the height alone and the box keeps its width, unless no piece is loaded:
    // then both are 0.
    const int width = strip.empty() ? 0 : combo->width();
    combo->resize(width, height);
    // Called directly, as the resize brings no event when the size is unchanged, and the event's
    // own placement is merely queued.
    placeParts();
}

void CZeltComboBoxCtrl::placeParts()
{
    QComboBox* combo = comboBox();
    if (!combo || !m_skin)
        return;
    // The drop list is as wide as the box, as long rows have their tooltip.
    if (QWidget* list = combo->view()->window(); list && list != combo->window())
        list->setMaximumWidth(std::max(combo->width(), 1));
    QLineEdit* edit = editWindow();
    if (!edit)
        return;
    const CZeltComboBoxStateSkin& normal = m_skin->state(kComboNormal);
    // In a box of 200 with caps of 6 and 20, the field starts at 6 and is 200 - 20 - 10 = 170
    // wide. A box too narrow for the right cap and margin gives a field of width 0.
    const int width = m_hWnd->width() - pieceWidth(normal.right()) - kEditRightMargin;
    const QRect field(pieceWidth(normal.left()), kEditTop, std::max(0, width), kEditHeight);
    // The field stands between the caps, which the box mirrors with its drawing.
    placeChild(edit, field);
}

int CZeltComboBoxCtrl::AddItem(const QString& text)
{
    QComboBox* combo = comboBox();
    if (!combo)
        return -1;
    combo->addItem(text);
    return combo->count() - 1;
}

int CZeltComboBoxCtrl::GetCurSel() const
{
    QComboBox* combo = comboBox();
    return combo ? combo->currentIndex() : -1;
}

int CZeltComboBoxCtrl::SetCurSel(int index)
{
    QComboBox* combo = comboBox();
    if (!combo)
        return -1;
    // With three items, index 3 clears the selection and returns -1, like a negative index.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    return index >= 0 && index < combo->count() ? index : -1;
}

int CZeltComboBoxCtrl::GetCount() const
{
    QComboBox* combo = comboBox();
    return combo ? combo->count() : 0;
}

int CZeltComboBoxCtrl::GetLBText(int index, QString& text) const
{
    QComboBox* combo = comboBox();
    // On failure the caller's text is left as it was; -1 differs from 0, the length of an empty
    // item.
    if (!combo || index < 0 || index >= combo->count())
        return -1;
    text = combo->itemText(index);
    return int(text.size());
}

int CZeltComboBoxCtrl::GetLBTextLen(int index) const
{
    QString text;
    return GetLBText(index, text);
}

void CZeltComboBoxCtrl::ResetContent()
{
    if (QComboBox* combo = comboBox())
        combo->clear();
}

void CZeltComboBoxCtrl::SetFont(const QFont& font, bool redraw)
{
    m_dropList.SetFont(font, redraw);
    if (QComboBox* combo = comboBox()) {
        combo->setFont(font);
        if (redraw)
            combo->update();
    }
}

void CZeltComboBoxCtrl::setState(EComboBoxState state)
{
    // Mouse moves keep asking for the hot state, and without this test each of them would repaint
    // the box.
    if (m_state == state)
        return;
    m_state = state;
    // Needs an attached widget; callers outside the event handling have to check for one first.
    m_hWnd->update();
}

bool CZeltComboBoxCtrl::WindowProc(QEvent* event)
{
    // Paint alone is reported as handled, since the box is drawn here in full. The other events
    // are observed for their effect on state, focus or layout and reported as unhandled.
    switch (event->type()) {
    case QEvent::Paint:
        OnPaint(static_cast<QPaintEvent*>(event));
        return true;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        m_focused = event->type() == QEvent::FocusIn;
        m_hWnd->update();
        return false;
    case QEvent::Enter:
    case QEvent::MouseMove:
        setState(kComboHot);
        return false;
    case QEvent::MouseButtonPress:
        setState(kComboPressed);
        return false;
    case QEvent::MouseButtonRelease:
    case QEvent::Leave:
        // A release ends in the normal state even with the cursor still over the box; the next
        // move makes it hot.
        setState(kComboNormal);
        return false;
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::LayoutRequest:
        // The combo box places its edit field as it lays itself out; ours follows.
        QMetaObject::invokeMethod(
            this, [this] { placeParts(); }, Qt::QueuedConnection);
        return false;
    default:
        return false;
    }
}

void CZeltComboBoxCtrl::OnPaint(QPaintEvent*)
{
    // Rebuilt at every paint, so that state, focus and selection always show.
    DeleteBackBuffer();
    QPainter painter(m_hWnd);
    // The whole box is redrawn whatever area the event names; without a valid skin a placeholder
    // takes its place.
    if (SkinIsValid())
        DrawBackBuffer(painter, m_hWnd->rect(), m_hWnd->rect());
    else
        DrawPlaceHolder(painter);
}

} // namespace ostrel
