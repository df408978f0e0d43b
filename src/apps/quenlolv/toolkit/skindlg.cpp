/*
 * Runs a skinned dialog. DoModal and Create load the template and build the controls once, then
 * OnInitDialog settles window style, minimum size and position. Template buttons and caption
 * buttons are both wired to OnCommand, which closes, maximises, restores or minimises. Painting
 * records the caption, icon and grip areas that the mouse handlers test, so dragging by them works
 * only after a first paint. The mode and the caption button flags have to be set before the base
 * OnInitDialog runs, because the window style is chosen from them there.
 */
#include "quenlolv/toolkit/skindlg.h"

#include "quenlolv/toolkit/skinbutton.h"
#include "quenlolv/toolkit/templatecontrols.h"

#include "ostrel/dialogs/dialogbuilder.h"
#include "ostrel/skin/skinmessages.h"
#include "platform/widgets/captiondrag.h"
#include "platform/widgets/windowplacement.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace quenlolv {
namespace {

/// The close button's right edge lies this far inside the window's.
constexpr int kCloseButtonInset = 9;
constexpr int kCaptionButtonGap = 2;

} // namespace

// QDialog is the first base, so it is already constructed when CSkinData receives this object as
// its owner.
CSkinDlg::CSkinDlg(std::uint32_t templateId, QWidget* parent)
    : QDialog(parent)
    , CSkinData(this, kPlain)
    , m_templateId(templateId)
{
    // Without tracking, move events arrive only while a button is held, and the cursor would not
    // change when the pointer hovers over the grip.
    setMouseTracking(true);
}

CSkinDlg::~CSkinDlg() = default;

int CSkinDlg::DoModal()
{
    if (!initialise())
        return -1;
    return exec();
}

bool CSkinDlg::Create()
{
    return initialise();
}

bool CSkinDlg::initialise()
{
    // DoModal after Create runs the dialog already built instead of building its controls a second
    // time.
    if (m_initialised)
        return true;
    // Id 0 leaves m_template as SetTemplate put it. With no template at all DoModal answers -1,
    // and as m_initialised stays false a later call tries again.
    if (m_templateId != 0)
        m_template = LanguageTemplate(m_templateId);
    if (!m_template)
        return false;
    // The controls are built first so that an OnInitDialog override can reach them, and the flag
    // is set before that call so that a Create from inside it returns at once.
    buildControls();
    m_initialised = true;
    // Its answer says whether it set the focus itself, as a dialog's initialisation does.
    OnInitDialog();
    return true;
}

void CSkinDlg::buildControls()
{
    BuildTemplateControls(*this, *m_template, [this](QAbstractButton* button, std::uint32_t id) {
        ForwardCommand(button, id);
    });
}

void CSkinDlg::ForwardCommand(QAbstractButton* button, std::uint32_t id)
{
    // The dialog is the context of the connection, which therefore ends with it; the call is
    // virtual and reaches the OnCommand of the derived class.
    connect(button, &QAbstractButton::clicked, this, [this, id] { OnCommand(id); });
}

void CSkinDlg::DoDataExchange()
{
    // The ids stand in the order of CaptionButtonIndex, so an index picks its own id whatever
    // order the loop takes. Slots without a button are skipped.
    constexpr std::uint32_t kIds[] = {kCloseId, kMaximiseId, kRestoreId, kMinimiseId};
    for (int index : {kCloseIndex, kMaximiseIndex, kMinimiseIndex, kRestoreIndex}) {
        if (CSkinButton* button = m_captionButtons[std::size_t(index)])
            ostrel::setControlId(button, kIds[index]);
    }
}

bool CSkinDlg::OnInitDialog()
{
    if (m_mode != kPlain)
        applyWindowStyle();
    // The size found here becomes the minimum, so an override that resizes the dialog has to do it
    // before calling this. Placing comes last because centring uses that size.
    m_initialSize = size();
    setMinimumSize(m_initialSize);
    DoDataExchange();
    placeAtSavedPosition();
    return true;
}

void CSkinDlg::applyWindowStyle()
{
    // A pop-up without any frame of the system's; with a minimise button it is a window of its
    // own that the task bar lists.
    const Qt::WindowFlags kind = m_captionButtonFlags & kMinimiseButton ? Qt::Window : Qt::Dialog;
    setWindowFlags(kind | Qt::FramelessWindowHint);
    // One given no place stands over its owner as it is, without a guessed frame of the system's.
    platform::centreOverOwnerWhenShown(*this);
}

void CSkinDlg::placeAtSavedPosition()
{
    if (!m_savedPosition)
        return;
    // One negative coordinate is enough to centre. With a parent of 800 × 600 at (100, 100), a 250
    // × 100 dialog goes to (375, 350); without a parent the screen's free area takes its place.
    if (m_savedPosition->x() < 0 || m_savedPosition->y() < 0) {
        const QWidget* parent = parentWidget();
        const QRect around =
            parent ? parent->frameGeometry() : (screen() ? screen()->availableGeometry() : QRect());
        QRect placed(QPoint(), size());
        placed.moveCenter(around.center());
        move(placed.topLeft());
    } else {
        move(*m_savedPosition);
    }
}

void CSkinDlg::SetCaptionButtons(std::uint16_t flags, int width, int height)
{
    m_captionButtonFlags = flags;
    m_captionButtonWidth = width;
    m_captionButtonHeight = height;
    const int captionHeight = m_frame[kCaptionActive].GetHeight();
    const int topHeight = m_frame[kTop].GetHeight();
    const int y = topHeight + (captionHeight - height) / 2;
    // x runs leftwards from the window's right edge, and a missing button leaves no hole. In a
    // window 400 wide with all flags and buttons 21 wide, close lands at 370, maximise at 347 and
    // minimise at 324.
    int x = this->width();
    if (flags & kCloseButton) {
        x = x - width - kCloseButtonInset;
        placeCaptionButton(kCloseIndex, kCloseId, x, y, true);
    }
    if (flags & kMaximiseButton) {
        x = x - width - kCaptionButtonGap;
        placeCaptionButton(kMaximiseIndex, kMaximiseId, x, y, true);
        // Restore shares the place of maximise and starts hidden; OnCommand shows one and hides
        // the other.
        placeCaptionButton(kRestoreIndex, kRestoreId, x, y, false);
    }
    if (flags & kMinimiseButton) {
        x = x - width - kCaptionButtonGap;
        placeCaptionButton(kMinimiseIndex, kMinimiseId, x, y, true);
        setWindowIcon(m_captionIcon);
    }
}

CSkinButton* CSkinDlg::placeCaptionButton(int index, std::uint32_t id, int x, int y, bool visible)
{
    CSkinButton*& button = m_captionButtons[std::size_t(index)];
    // An existing button is only moved. Close, maximise and restore keep their visibility, so a
    // resize does not undo the swap between maximise and restore.
    if (button) {
        button->move(x, y);
        if (index == kMinimiseIndex)
            button->show();
        return button;
    }
    // The reference writes the new button into its array slot; the dialog, as Qt parent, owns and
    // deletes it.
    button = new CSkinButton(this);
    button->setGeometry(x, y, m_captionButtonWidth, m_captionButtonHeight);
    ostrel::setControlId(button, id);
    button->setFocusPolicy(Qt::NoFocus);
    button->setVisible(visible);
    ForwardCommand(button, id);
    SkinCaptionButton(button, index);
    return button;
}

void CSkinDlg::ShowSystemMenu(const QPoint&) {}

void CSkinDlg::SkinCaptionButton(CSkinButton*, int) {}

void CSkinDlg::SkinMessageBoxButton(CSkinButton*) {}

bool CSkinDlg::OnCommand(std::uint32_t id)
{
    CSkinButton* maximise = m_captionButtons[kMaximiseIndex];
    CSkinButton* restore = m_captionButtons[kRestoreIndex];
    switch (id) {
    case IDOK:
    case IDCANCEL:
        done(int(id));
        return true;
    case kCloseId:
        done(IDCLOSE);
        return true;
    case kMaximiseId:
        if (maximise)
            maximise->hide();
        if (restore)
            restore->show();
        showMaximized();
        // While this is set the grip is neither drawn nor active and the caption band does not
        // move the window; the update repaints to match.
        m_maximised = 1;
        update();
        return true;
    case kRestoreId:
        if (maximise)
            maximise->show();
        if (restore)
            restore->hide();
        showNormal();
        m_maximised = 0;
        update();
        return true;
    case kMinimiseId:
        showMinimized();
        return true;
    default:
        return false;
    }
}

void CSkinDlg::reject()
{
    // Going through OnCommand lets a derived class handle Escape like its Cancel button. The base
    // version ends with done, which does not come back here.
    OnCommand(IDCANCEL);
}

void CSkinDlg::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    QRegion shown(rect());
    for (const std::uint32_t id : m_excludedControls) {
        if (const QWidget* control = ostrel::dialogItem(this, id))
            shown -= QRegion(control->geometry());
    }
    painter.setClipRegion(shown);
    if (m_background.IsNull()) {
        // Two painters may not be active on one widget, so this one ends before the base class
        // paints. Without a background picture no other part of the skin is drawn either.
        painter.end();
        QDialog::paintEvent(event);
        return;
    }
    // A picture composed before a resize has the old size; dropping it makes DrawBackground
    // compose a new one.
    if (m_rebuildBackground) {
        m_scratch.reset();
        m_rebuildBackground = false;
    }
    // Everything is gathered off screen and reaches the window in one step, cut to the region that
    // leaves out the excluded controls.
    QImage composed(size(), QImage::Format_ARGB32_Premultiplied);
    composed.fill(Qt::transparent);
    QPainter memory(&composed);
    DrawBackground(memory);
    DrawCaption(memory);
    memory.end();
    painter.drawImage(QPoint(0, 0), composed);
}

void CSkinDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        m_active = isActiveWindow() ? 1 : 0;
        if (m_mode == kFramed && !m_frame[kLeft].IsNull()) {
            // Activation changes only the caption's picture and colours, so just the band, as last
            // painted, is drawn again.
            update(QRect(m_captionBand.left, m_captionBand.top, m_captionBand.width,
                         m_captionBand.bottom - m_captionBand.top));
            return;
        }
    }
    QDialog::changeEvent(event);
}

bool CSkinDlg::inCaptionBand(const QPoint& point) const
{
    return QRect(m_captionBand.left, m_captionBand.top, m_captionBand.width,
                 m_captionBand.bottom - m_captionBand.top)
        .contains(point);
}

void CSkinDlg::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // The tests below run in order: the icon wins over moving, and moving wins over sizing.
        // Moving by the caption and sizing by the grip are both off while maximised.
        const bool movesByCaption = m_mode == kFramed && !m_maximised && inCaptionBand(at);
        const bool onGrip = !m_grip.IsNull() && !m_maximised && m_gripRect.contains(at);
        if (m_captionIconRect.contains(at))
            ShowSystemMenu(mapToGlobal(at));
        else if (movesByCaption || m_mode == kCaptionEverywhere || m_dragAnywhere)
            startTracking(Tracking::Moving, event->globalPosition().toPoint());
        else if (onGrip)
            startTracking(Tracking::Sizing, event->globalPosition().toPoint());
    }
    QDialog::mousePressEvent(event);
}

void CSkinDlg::startTracking(Tracking kind, const QPoint& globalPosition)
{
    // Where windows may place themselves the dialog follows the pointer; elsewhere the window
    // system moves or sizes it.
    if (!platform::canPlaceWindows()) {
        if (kind == Tracking::Moving)
            windowHandle()->startSystemMove();
        else
            windowHandle()->startSystemResize(Qt::RightEdge | Qt::BottomEdge);
        return;
    }
    m_tracking = kind;
    m_trackingStart = globalPosition;
    m_trackingGeometry = geometry();
}

void CSkinDlg::track(const QPoint& globalPosition)
{
    // The distance is taken from the press and applied to the geometry of that moment, so the
    // steps do not add up errors. Sizing from 400 × 300 with the pointer 30 right and 10 up gives
    // 430 × 290, unless the minimum size stops it.
    const QPoint moved = globalPosition - m_trackingStart;
    if (m_tracking == Tracking::Moving)
        move(m_trackingGeometry.topLeft() + moved);
    else if (m_tracking == Tracking::Sizing)
        resize(m_trackingGeometry.size() + QSize(moved.x(), moved.y()));
}

void CSkinDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_tracking = Tracking::None;
    const QPoint at = event->position().toPoint();
    // The right button opens the menu on release, the left one already on press.
    if (event->button() == Qt::RightButton && m_captionIconRect.contains(at))
        ShowSystemMenu(mapToGlobal(at));
    QDialog::mouseReleaseEvent(event);
}

void CSkinDlg::mouseMoveEvent(QMouseEvent* event)
{
    // The button is checked as well, because a release that never arrived here would leave
    // m_tracking set and the window stuck to the pointer.
    if (m_tracking != Tracking::None && event->buttons().testFlag(Qt::LeftButton))
        track(event->globalPosition().toPoint());
    const QPoint at = event->position().toPoint();
    if (!m_grip.IsNull() && !m_maximised && m_gripRect.contains(at))
        setCursor(Qt::SizeFDiagCursor);
    else
        unsetCursor();
    QDialog::mouseMoveEvent(event);
}

void CSkinDlg::resizeEvent(QResizeEvent* event)
{
    m_rebuildBackground = true;
    // The caption buttons keep their place at the right edge.
    if (m_captionButtonFlags != 0)
        SetCaptionButtons(m_captionButtonFlags, m_captionButtonWidth, m_captionButtonHeight);
    QDialog::resizeEvent(event);
}

} // namespace quenlolv
