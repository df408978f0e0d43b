/*
 * Lays out one widget per slide in a grid computed from the panel's width, and keeps the widget
 * list in the same order as the slides of the message. Adding, removing and reordering change both
 * lists and then refresh the grid and the details. A drag is a small state machine: a slide or an
 * attachment is picked up, a picture of it follows the pointer while a target is sought, and
 * EndDrag clears up however the drag finishes. The phone and message have to be set before slides
 * are added, since placing and sizing read the message.
 */
#include "tessaly/editor/slides/slidespanel.h"

#include "tessaly/dialogbase/actioncontainer.h"
#include "tessaly/editor/content/placementrules.h"
#include "tessaly/editor/slides/slide.h"
#include "tessaly/media/multimediaplayer.h"
#include "tessaly/model/mms/attachment.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/mms/messageslide.h"
#include "tessaly/slides/draggableslideitem.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include <cmath>

namespace {

// A drop target has to contain the whole dragged picture, so the picture must be smaller than a
// slide. A slide of 200 by 150 gives 140 by 105, which leaves 60 pixels of play across and 45
// down.
constexpr double kSlideDragScale = 0.7;
constexpr double kItemDragScale = 0.8;
constexpr int kAutoScrollEdge = 3;
// The dragged slide waits here while its picture moves. Refresh_Slides skips it until EndDrag puts
// it back in the grid.
constexpr QPoint kOffScreen{-10000, -10000};
constexpr int kWideLayoutColumns = 2;
constexpr int kColumns = 3;

QSize scaled(QSize size, double factor)
{
    return {int(std::lround(size.width() * factor)), int(std::lround(size.height() * factor))};
}

} // namespace

CMEE_SlidesPanel::CMEE_SlidesPanel(CContext* context, int creationMode)
    : QWidget(nullptr)
    , m_creationMode(creationMode)
    , mp_context(context)
{
    // The player is a child of the panel, so Qt deletes it along with the slides.
    mp_player = new CMultimediaPlayer(mp_context, this);
    mp_player->Initialize();
    connect(mp_player, &CMultimediaPlayer::MusicItemFinished, this,
            &CMEE_SlidesPanel::MusicItemFinished);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(false);
}

CMEE_SlidesPanel::~CMEE_SlidesPanel()
{
    // Children are deleted after this body has run, so playback stops while the slides and the
    // player still exist.
    mp_player->Stop();
}

void CMEE_SlidesPanel::EndMedia()
{
    mp_player->Stop();
    mp_player->EndOperations();
}

void CMEE_SlidesPanel::SetMessage(CPhoneDevice* phone, CMessageMMS* message)
{
    mp_phone = phone;
    if (!mp_phone)
        return;
    mp_message = message;
    if (!mp_message)
        return;
    // Expects a panel without slides, as widgets already there aren't removed. Every insertion
    // selects its slide, so the last one is current at the end.
    for (int index = 0; index < mp_message->GetSlideCount(); ++index)
        InsertSlideWidget(mp_message->GetSlide(index), index);
    emit Refresh_ScrollArea(true);
}

void CMEE_SlidesPanel::SetActionContainer(CActionContainer* container, int which)
{
    if (which == 0)
        mp_insertAction = container;
    else if (which == 1)
        mp_deleteAction = container;
}

CMEE_Slide* CMEE_SlidesPanel::AddSlide(int index)
{
    if (!mp_message)
        return nullptr;
    // Without a current slide, -1 goes on to the message, which picks the position.
    if (index == -1 && mp_currentSlide)
        index = IndexOf(mp_currentSlide) + 1;
    auto* slide = new CMessageSlide;
    // The widget goes where the message says it put the slide, not where the caller asked, so that
    // both lists keep the same order.
    const int used = mp_message->InsertSlide(slide, index);
    CMEE_Slide* widget = InsertSlideWidget(slide, used);
    emit Refresh_ScrollArea(true);
    return widget;
}

CMEE_Slide* CMEE_SlidesPanel::InsertSlideWidget(CMessageSlide* slide, int index)
{
    auto* widget = new CMEE_Slide(m_creationMode, this);
    connect(widget, &CMEE_Slide::Refresh_MessageDetail, this, &CMEE_SlidesPanel::Refresh_Detail);
    connect(widget, &CMEE_Slide::SlideSelected, this,
            qOverload<CMEE_Slide*, bool>(&CMEE_SlidesPanel::SelectSlide));
    connect(widget, &ASlide::MusicItemClicked, this, &CMEE_SlidesPanel::MusicItemClicked);
    connect(widget, &ASlide::RequestVideoThumbnailRefresh, this,
            &CMEE_SlidesPanel::RequestVideoThumbnailRefresh);
    connect(widget, &CMEE_Slide::BeginDraggingAttachment, this,
            &CMEE_SlidesPanel::BeginDraggingAttachment);
    connect(widget, &CMEE_Slide::DraggingAttachment, this, &CMEE_SlidesPanel::DraggingAttachment);
    connect(widget, &CMEE_Slide::EndDraggingAttachment, this,
            &CMEE_SlidesPanel::EndDraggingAttachment);
    widget->SetSlide(mp_phone, mp_message, slide);

    // The index is limited to the list: with 3 slides, 7 becomes 3 and -1 becomes 0.
    index = qBound(0, index, int(m_slides.size()));
    m_slides.insert(index, widget);
    PlaceSlide(widget, index, false);
    // Qt keeps a child hidden when it is created after its parent was shown, so it needs its own
    // show(). The refresh that follows moves the slides behind it one place on.
    widget->show();
    Refresh_Slides(false);
    Refresh_SlideDetails();
    emit Refresh_Detail();
    SelectSlide(index, false);
    return widget;
}

void CMEE_SlidesPanel::RemoveCurrentSlide(bool getFocus)
{
    // Without a current slide the index is -1 and nothing is removed. RemoveSlide doesn't ask for
    // a new panel height itself; that request is made here.
    RemoveSlide(mp_currentSlide, getFocus);
    emit Refresh_ScrollArea(true);
}

void CMEE_SlidesPanel::RemoveSlide(CMEE_Slide* slide, bool getFocus)
{
    const int index = IndexOf(slide);
    if (!slide || !mp_message || index < 0)
        return;
    m_slides.removeAt(index);
    // Forgetting the current slide here keeps SelectSlide from touching the widget that is about
    // to go. It also means that focus passes to the next slide only if getFocus asks for it.
    if (slide == mp_currentSlide) {
        mp_player->Stop();
        mp_currentSlide = nullptr;
    }
    // The slide that moved into the gap becomes current, or the new last one: removing index 2 of
    // 3 selects min(2, 1) = 1. When none is left, listeners get a null slide and must accept it.
    if (!m_slides.isEmpty())
        SelectSlide(qMin(index, int(m_slides.size()) - 1), getFocus);
    else
        emit CurrentSlideChanged(nullptr);

    CMessageSlide* removed = slide->GetSlide();
    mp_message->RemoveSlide(removed);
    // The widget shows the slide until it goes.
    removed->deleteLater();
    // Deletion waits for the event loop, so the widget is hidden at once to keep it from covering
    // the slides that move up.
    slide->hide();
    slide->deleteLater();
    Refresh_Slides(false);
    Refresh_SlideDetails();
    emit Refresh_Detail();
}

bool CMEE_SlidesPanel::HasFocus() const
{
    // Qt counts the slide itself or its focus proxy, not its other children. Insert, Delete and
    // the context menu depend on this.
    return mp_currentSlide && mp_currentSlide->hasFocus();
}

void CMEE_SlidesPanel::StopPlayback()
{
    mp_player->Stop();
}

void CMEE_SlidesPanel::SetVisibleRectangle(const QRect& rectangle)
{
    // The rectangle is in panel coordinates. During a drag the panel may scroll under a pointer
    // that stands still, so the target is sought again here and not just on mouse moves.
    m_visibleRectangle = rectangle;
    UpdateSlideDropTarget();
}

int CMEE_SlidesPanel::ColumnCount() const
{
    if (!mp_message)
        return kColumns;
    const int layout = mp_message->GetLayout();
    return layout == 3 || layout == 4 ? kWideLayoutColumns : kColumns;
}

int CMEE_SlidesPanel::slideWidth(int panelWidth) const
{
    const int columns = ColumnCount();
    // A panel of 650 with three columns gives (650 - 50 - 20) / 3 = 193; the pixel left over stays
    // at the right.
    return (panelWidth - 2 * kMarginX - (columns - 1) * kSpacing) / columns;
}

void CMEE_SlidesPanel::PlaceSlide(CMEE_Slide* slide, int position, bool relayout)
{
    if (!mp_message || !slide)
        return;
    const int columns = ColumnCount();
    const int width = slideWidth(this->width());
    const int height = ASlide::HeightForWidth(width, mp_message);
    // With three columns, a width of 193 and a height of 200, position 4 is column 1 of row 1: x =
    // 203 + 25 = 228, y = 210 + 20 = 230.
    const int x = (width + kSpacing) * (position % columns) + kMarginX;
    const int y = (position / columns) * (height + kSpacing) + kMarginY;
    slide->setGeometry(x, y, width, height);
    if (relayout)
        slide->Refresh_Layout();
}

void CMEE_SlidesPanel::Refresh_Slides(bool relayout)
{
    // A single slide can't be dragged, so the open hand appears from two slides on.
    const Qt::CursorShape shape = m_slides.size() >= 2 ? Qt::OpenHandCursor : Qt::ArrowCursor;
    for (int index = 0; index < m_slides.size(); ++index) {
        CMEE_Slide* slide = m_slides.at(index);
        slide->setCursor(shape);
        if (m_dragState == DraggingSlide && index == m_sourceIndex)
            continue;
        // While a slide is dragged, the others are drawn in the order a drop would give, which
        // opens a gap at the target. The list itself changes only on release.
        PlaceSlide(slide, m_dragState == DraggingSlide ? GetDisplayIndex(index) : index, relayout);
    }
}

void CMEE_SlidesPanel::Refresh_SlideDetails()
{
    for (CMEE_Slide* slide : std::as_const(m_slides))
        slide->Refresh_Detail();
}

int CMEE_SlidesPanel::heightForWidth(int width) const
{
    if (!mp_message)
        return width;
    const int columns = ColumnCount();
    // Rounds up: 7 slides in 3 columns make (7 + 2) / 3 = 3 rows. At 200 a slide that is 600 + 40
    // + 20 = 660. An empty panel has no rows and keeps just its margins.
    const int rows = columns <= 0 ? 1 : int((m_slides.size() + columns - 1) / columns);
    const int height = ASlide::HeightForWidth(slideWidth(width), mp_message);
    return rows * height + 2 * kMarginY + qMax(0, rows - 1) * kSpacing;
}

int CMEE_SlidesPanel::RowHeightForWidth(int width) const
{
    if (!mp_message)
        return width;
    return ASlide::HeightForWidth(slideWidth(width), mp_message) + 2 * kMarginY;
}

QSize CMEE_SlidesPanel::minimumSizeHint() const
{
    const int columns = ColumnCount();
    if (!mp_message || columns <= 0)
        return {};
    QSize largest(1, 1);
    for (const CMEE_Slide* slide : m_slides)
        largest = largest.expandedTo(slide->minimumSizeHint());
    // One row is enough for the height, because the surrounding area scrolls to the others.
    return {largest.width() * columns + 2 * kMarginX + (columns - 1) * kSpacing,
            largest.height() + 2 * kMarginY};
}

void CMEE_SlidesPanel::SelectSlide(int a_iIndex, bool a_bGetFocus)
{
    if (a_iIndex >= 0 && a_iIndex < m_slides.size())
        SelectSlide(m_slides.at(a_iIndex), a_bGetFocus);
}

void CMEE_SlidesPanel::SelectSlide(CMEE_Slide* ap_slide, bool a_bGetFocus)
{
    bool hadFocus = false;
    if (mp_currentSlide) {
        // Selecting the current slide again doesn't interrupt its music.
        if (ap_slide != mp_currentSlide)
            mp_player->Stop();
        // Focus is read from the old slide before the change, so it moves along with the selection
        // even when a_bGetFocus is false, as with the arrow keys.
        hadFocus = mp_currentSlide->hasFocus();
        mp_currentSlide->SetSelected(false);
    }
    mp_currentSlide = ap_slide;
    if (!ap_slide)
        return;
    ap_slide->SetSelected(true);
    if (hadFocus || a_bGetFocus)
        ap_slide->setFocus();
    emit CurrentSlideChanged(ap_slide);
}

int CMEE_SlidesPanel::keyTarget(int key) const
{
    const int columns = ColumnCount();
    const int current = IndexOf(mp_currentSlide);
    const int last = int(m_slides.size()) - 1;
    switch (key) {
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return last;
    case Qt::Key_Left:
        return current - 1;
    case Qt::Key_Right:
        return current + 1 <= last ? current + 1 : -1;
    case Qt::Key_Up:
        // From the first row this can fall below -1, for example 1 - 3 = -2, so the caller checks
        // the range and doesn't compare with -1.
        return current - columns;
    case Qt::Key_Down:
        if (current + columns <= last)
            return current + columns;
        // With 8 slides in 3 columns the last row starts at 7 - 7 % 3 = 6. Down from 5 finds
        // nothing below and goes to 7; from 6 or 7 it stays put.
        return current >= last - last % columns ? -1 : last;
    default:
        return -1;
    }
}

void CMEE_SlidesPanel::keyPressEvent(QKeyEvent* event)
{
    // The panel takes no focus, so keys arrive from a focused child that left them unhandled. The
    // base class isn't called, so they go no further up; Escape, for instance, ends a drag without
    // reaching the window.
    if (!mp_currentSlide)
        return;
    switch (event->key()) {
    case Qt::Key_Escape:
        EndDrag();
        return;
    case Qt::Key_Insert:
        if (HasFocus() && mp_insertAction)
            mp_insertAction->Trigger();
        return;
    case Qt::Key_Delete:
        if (HasFocus() && mp_deleteAction)
            mp_deleteAction->Trigger();
        return;
    default:
        break;
    }
    const int target = keyTarget(event->key());
    if (target >= 0 && target < m_slides.size())
        SelectSlide(target, false);
}

int CMEE_SlidesPanel::GetDisplayIndex(int index) const
{
    const int drop = m_dropIndex;
    const int source = m_sourceIndex;
    // Maps a place in the list to the place shown during a drag. With source 1 and drop 3, slides
    // 0 to 4 appear at 0, 3, 1, 2, 4; with source 3 and drop 1, at 0, 2, 3, 1, 4. No two slides
    // share a place, which mouseReleaseEvent relies on.
    if (m_dragState != DraggingSlide || drop < 0)
        return index;
    if (index == source)
        return drop;
    if (index < drop)
        return source < index ? index - 1 : index;
    if (index < source)
        return index + 1;
    return index == drop ? index - 1 : index;
}

void CMEE_SlidesPanel::UpdateSlideDropTarget()
{
    if (m_dragState != DraggingSlide || !mp_dragImage)
        return;
    // The picture lies in the panel's parent, so subtracting pos() gives panel coordinates, also
    // after scrolling.
    const QRect dragged(mp_dragImage->geometry().topLeft() - pos(), mp_dragImage->size());
    for (int index = 0; index < m_slides.size(); ++index) {
        if (index == m_sourceIndex)
            continue;
        if (m_slides.at(index)->geometry().contains(dragged)) {
            // The target is the place where the covered slide is shown now, not its list index, so
            // a slide that has already given way can be pushed back. If no slide contains the
            // picture, as over the gap, the last target holds.
            m_dropIndex = GetDisplayIndex(index);
            Refresh_Slides(true);
            return;
        }
    }
}

void CMEE_SlidesPanel::mousePressEvent(QMouseEvent* event)
{
    if (mp_currentSlide && !mp_currentSlide->hasFocus())
        mp_currentSlide->setFocus();
    if (m_dragState == NoDrag) {
        mp_pressedSlide = nullptr;
        if (event->button() == Qt::LeftButton && m_slides.size() > 1) {
            for (CMEE_Slide* slide : std::as_const(m_slides)) {
                if (slide->geometry().contains(event->position().toPoint())) {
                    mp_pressedSlide = slide;
                    break;
                }
            }
        }
        // A press is only a candidate; mouseMoveEvent turns it into a drag once the pointer has
        // gone far enough, so a plain click moves nothing.
        m_pressPending = mp_pressedSlide != nullptr;
        m_pressPosition = event->position().toPoint();
    }
    event->accept();
}

void CMEE_SlidesPanel::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    // The drag image follows the pointer first, so that the target is where the pointer is now.
    if (m_dragState != NoDrag) {
        AutoScroll(position);
        if (m_dragState == DraggingSlide)
            UpdateSlideDropTarget();
    }
    if (m_pressPending
        && (position - m_pressPosition).manhattanLength() > QApplication::startDragDistance()) {
        m_pressPending = false;
        if (mp_pressedSlide)
            startSlideDrag(position);
    }
    event->accept();
}

void CMEE_SlidesPanel::startSlideDrag(const QPoint& position)
{
    // The state comes first because MoveDragImage does nothing without a drag. The hot spot and
    // the picture are taken before the slide is moved away.
    m_dragState = DraggingSlide;
    m_sourceIndex = IndexOf(mp_pressedSlide);
    m_dropIndex = -1;
    // Scaling the grip keeps the pointer on the same spot of the smaller picture: a press at (100,
    // 50) becomes (70, 35).
    m_dragHotSpot = mp_pressedSlide->mapFrom(this, position) * kSlideDragScale;
    showDragImage(mp_pressedSlide->grab(), scaled(mp_pressedSlide->size(), kSlideDragScale));
    MoveDragImage(mapTo(parentWidget() ? parentWidget() : this, position));
    mp_pressedSlide->move(kOffScreen);
    QApplication::setOverrideCursor(Qt::ClosedHandCursor);
}

void CMEE_SlidesPanel::showDragImage(const QPixmap& picture, QSize size)
{
    m_dragImageSize = size;
    if (!mp_dragImage)
        mp_dragImage = new QLabel(parentWidget() ? parentWidget() : this);
    mp_dragImage->setPixmap(picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    mp_dragImage->resize(size);
    mp_dragImage->show();
    mp_dragImage->raise();
}

void CMEE_SlidesPanel::MoveDragImage(const QPoint& positionInParent)
{
    if (m_dragState == NoDrag || !mp_dragImage)
        return;
    const QWidget* parent = mp_dragImage->parentWidget();
    QPoint topLeft = positionInParent - m_dragHotSpot;
    // The picture stops at the parent's edges while the pointer may go on. The inner qMax keeps
    // the upper bound from going below 0 when the parent is smaller than the picture.
    topLeft.setX(qBound(0, topLeft.x(), qMax(0, parent->width() - mp_dragImage->width())));
    topLeft.setY(qBound(0, topLeft.y(), qMax(0, parent->height() - mp_dragImage->height())));
    mp_dragImage->setGeometry(QRect(topLeft, m_dragImageSize));
}

void CMEE_SlidesPanel::AutoScroll(const QPoint& position)
{
    MoveDragImage(mapTo(mp_dragImage ? mp_dragImage->parentWidget() : this, position));
    // This rectangle follows the pointer without the limits of MoveDragImage. With 150 to 449
    // visible, a top below 153 scrolls up and a bottom above 446 scrolls down; anything else sends
    // 0, which stops the timer.
    const QRect dragged(position - m_dragHotSpot, m_dragImageSize);
    int direction = 0;
    if (dragged.top() < m_visibleRectangle.top() + kAutoScrollEdge)
        direction = -1;
    else if (dragged.bottom() > m_visibleRectangle.bottom() - kAutoScrollEdge)
        direction = 1;
    emit SetScroll(direction);
}

void CMEE_SlidesPanel::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressPending = false;
    if (m_dragState == DraggingSlide) {
        QVector<int> order(m_slides.size());
        // Turns the display places round into a list of old indexes by new place: source 1 and
        // drop 3 give 0, 2, 3, 1, 4. This has to precede EndDrag, which forgets source and drop.
        for (int index = 0; index < m_slides.size(); ++index)
            order[GetDisplayIndex(index)] = index;
        ReorderSlides(order);
        EndDrag();
    }
    event->accept();
}

void CMEE_SlidesPanel::ReorderSlides(const QVector<int>& order)
{
    if (!mp_message || order.size() != m_slides.size())
        return;
    QList<CMEE_Slide*> reordered;
    QList<int> messageOrder;
    for (const int index : order) {
        reordered.append(m_slides.at(index));
        messageOrder.append(index);
    }
    m_slides = reordered;
    // The message gets the same order as the widgets, so an index goes on meaning the same slide
    // in both.
    mp_message->ReorderSlides(messageOrder);
    Refresh_SlideDetails();
    emit Refresh_Detail();
}

bool CMEE_SlidesPanel::mayTake(const CMEE_Slide* target, int kind) const
{
    const CMessageSlide* slide = target ? target->GetSlide() : nullptr;
    return slide
           && placementrules::fits(kind, {slide->HasImage(), slide->HasMusic(), slide->HasVideo()});
}

void CMEE_SlidesPanel::BeginDraggingAttachment(CMEE_Slide* ap_slide, ADraggableSlideItem* ap_item)
{
    // The item's type is known here only by a forward-declared class or its own interface, so the
    // cast finds the widget behind it; an item that is no widget starts no drag.
    auto* widget = dynamic_cast<QWidget*>(ap_item);
    if (!ap_slide || !widget)
        return;
    m_dragState = DraggingItem;
    const QPoint cursor = widget->mapFromGlobal(QCursor::pos());
    m_dragHotSpot = cursor * kItemDragScale;
    showDragImage(ap_slide->GetItemPixmap(ap_item->GetItemType()),
                  scaled(widget->size(), kItemDragScale));
    MoveDragImage(mp_dragImage->parentWidget()->mapFromGlobal(QCursor::pos()));
    mp_itemSource = ap_slide;
    ap_slide->Refresh_Layout();
    mp_draggedItem = ap_item;
    QApplication::setOverrideCursor(Qt::ClosedHandCursor);
}

void CMEE_SlidesPanel::DraggingAttachment()
{
    // The signal carries no position, so the pointer is asked for its own.
    AutoScroll(mapFromGlobal(QCursor::pos()));
    UpdateItemDropTarget();
}

void CMEE_SlidesPanel::UpdateItemDropTarget()
{
    if (m_dragState != DraggingItem || !mp_dragImage || !mp_draggedItem)
        return;
    const QRect dragged(mapFrom(mp_dragImage->parentWidget(), mp_dragImage->pos()),
                        mp_dragImage->size());
    // Unlike a dragged slide, an attachment loses its target as soon as its picture is no longer
    // wholly inside a slide that can take it.
    mp_itemTarget = nullptr;
    for (CMEE_Slide* slide : std::as_const(m_slides)) {
        if (slide->geometry().contains(dragged)) {
            if (slide != mp_itemSource && mayTake(slide, mp_draggedItem->GetItemType()))
                mp_itemTarget = slide;
            break;
        }
    }
    // Replaces the cursor set at the start instead of stacking another, so the single restore in
    // EndDrag is enough.
    QApplication::changeOverrideCursor(mp_itemTarget ? Qt::ClosedHandCursor : Qt::ForbiddenCursor);
}

void CMEE_SlidesPanel::EndDraggingAttachment()
{
    if (!mp_message)
        return;
    const int kind = mp_draggedItem ? mp_draggedItem->GetItemType() : -1;
    CMessageSlide* from = mp_itemSource ? mp_itemSource->GetSlide() : nullptr;
    CMessageSlide* to = mp_itemTarget ? mp_itemTarget->GetSlide() : nullptr;
    if (from && to && mp_itemTarget != mp_itemSource && from->GetItem(kind)) {
        // The copy is made while the source slide still holds the attachment; only then is the
        // original removed.
        mp_message->AddItemToSlide(to, new CAttachment(from->GetItem(kind)));
        mp_message->RemoveItemFromSlide(from, kind);
        for (CMEE_Slide* slide : {mp_itemSource, mp_itemTarget}) {
            if (kind == CMessageSlide::SlotMusic)
                slide->Refresh_MusicItem();
            else
                slide->Refresh_MediaItem();
            slide->Refresh_Detail();
            slide->Refresh_Layout();
        }
        // EndDrag clears mp_itemTarget, so the slide to select is remembered first.
        CMEE_Slide* target = mp_itemTarget;
        EndDrag();
        SelectSlide(target, true);
        emit Refresh_Detail();
        return;
    }
    EndDrag();
}

void CMEE_SlidesPanel::EndDrag()
{
    // Release, Escape and leaving the panel can all lead here for one drag. Returning early keeps
    // the override cursor from being restored more often than it was set.
    if (m_dragState == NoDrag)
        return;
    if (m_dragState == DraggingSlide) {
        mp_pressedSlide = nullptr;
        m_dropIndex = -1;
        m_sourceIndex = -1;
    } else {
        if (mp_draggedItem)
            mp_draggedItem->SetDragging(false);
        if (mp_itemSource)
            mp_itemSource->Refresh_Layout();
        mp_itemSource = nullptr;
        mp_draggedItem = nullptr;
        mp_itemTarget = nullptr;
    }
    if (mp_dragImage)
        mp_dragImage->hide();
    // The state is reset before the refresh, so that the slide parked off screen is placed again.
    // After a cancelled drag the list is unchanged and the old order comes back.
    m_dragState = NoDrag;
    emit SetScroll(0);
    Refresh_Slides(true);
    QApplication::restoreOverrideCursor();
}

void CMEE_SlidesPanel::leaveEvent(QEvent* event)
{
    // Leaving cancels the drag: a slide is reordered only in mouseReleaseEvent.
    EndDrag();
    QWidget::leaveEvent(event);
}

void CMEE_SlidesPanel::resizeEvent(QResizeEvent* event)
{
    // Slide positions follow from the panel's width, so a resize by the area places the grid anew
    // even without a forced refresh.
    Refresh_Slides(false);
    QWidget::resizeEvent(event);
}

void CMEE_SlidesPanel::contextMenuEvent(QContextMenuEvent* event)
{
    if (HasFocus())
        emit ContextMenuRequest(event->globalPos());
}

void CMEE_SlidesPanel::MusicItemClicked(ASlide* ap_slide)
{
    // The slide shows as playing or not by what the player returns; MusicItemFinished clears the
    // mark when the music ends by itself.
    if (ap_slide)
        ap_slide->SetMusicPlaying(mp_player->PlayMusicItem(ap_slide));
}

void CMEE_SlidesPanel::MusicItemFinished(ASlide* ap_slide)
{
    if (ap_slide)
        ap_slide->SetMusicPlaying(false);
}

void CMEE_SlidesPanel::RequestVideoThumbnailRefresh(ASlide* ap_slide)
{
    if (ap_slide)
        mp_player->RequestVideoThumbnail(ap_slide);
}
