#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

class ADraggableSlideItem;
class ASlide;
class CActionContainer;
class CContext;
class CMEE_Slide;
class CMessageMMS;
class CMessageSlide;
class CMultimediaPlayer;
class CPhoneDevice;
class QLabel;

/// The slides of the message being written as a grid of two or three columns. It keeps the
/// current slide, moves through the grid by keys, reorders slides by dragging them, moves a
/// slide's media to another slide, and plays a slide's music when its note is clicked.
class CMEE_SlidesPanel : public QWidget
{
    Q_OBJECT

public:
    /// The grid's margins and spacing, in pixels.
    static constexpr int kMarginX = 25;
    static constexpr int kMarginY = 20;
    static constexpr int kSpacing = 10;

    CMEE_SlidesPanel(CContext* context, int creationMode);
    ~CMEE_SlidesPanel() override;
    /// Stops the slide that plays and waits for the thumbnails being made.
    void EndMedia();

    void SetMessage(CPhoneDevice* phone, CMessageMMS* message);
    /// 0 the command that Insert triggers, 1 the one that Delete triggers.
    void SetActionContainer(CActionContainer* container, int which);
    /// After the current slide for -1; at the end for an index beyond it.
    CMEE_Slide* AddSlide(int index);
    CMEE_Slide* InsertSlideWidget(CMessageSlide* slide, int index);
    void RemoveCurrentSlide(bool getFocus);
    void RemoveSlide(CMEE_Slide* slide, bool getFocus);

    int IndexOf(CMEE_Slide* slide) const { return int(m_slides.indexOf(slide)); }
    CMEE_Slide* GetCurrentSlide() const { return mp_currentSlide; }
    const QList<CMEE_Slide*>& GetSlides() const { return m_slides; }
    bool HasFocus() const;
    void StopPlayback();
    void SetVisibleRectangle(const QRect& rectangle);
    int ColumnCount() const;
    void Refresh_Slides(bool relayout);
    void Refresh_SlideDetails();

    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    /// The height that shows one whole row of slides at that width, margins included.
    int RowHeightForWidth(int width) const;

signals:
    void Refresh_Detail();
    void Refresh_ScrollArea(bool a_bForce);
    void Refresh_ScrollArea();
    void CurrentSlideChanged(CMEE_Slide* ap_slide);
    void ContextMenuRequest(QPoint ar_point);
    void SetScroll(int a_iScroll);

public slots:
    void SelectSlide(int a_iIndex, bool a_bGetFocus);
    void SelectSlide(CMEE_Slide* ap_slide, bool a_bGetFocus);
    void BeginDraggingAttachment(CMEE_Slide* ap_slide, ADraggableSlideItem* ap_item);
    void DraggingAttachment();
    void EndDraggingAttachment();
    void MusicItemClicked(ASlide* ap_slide);
    void MusicItemFinished(ASlide* ap_slide);
    void RequestVideoThumbnailRefresh(ASlide* ap_slide);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    enum DragState { NoDrag = 0, DraggingSlide = 1, DraggingItem = 2 };

    int slideWidth(int panelWidth) const;
    void PlaceSlide(CMEE_Slide* slide, int position, bool relayout);
    int GetDisplayIndex(int index) const;
    void UpdateSlideDropTarget();
    void UpdateItemDropTarget();
    void ReorderSlides(const QVector<int>& order);
    void startSlideDrag(const QPoint& position);
    void showDragImage(const QPixmap& picture, QSize size);
    void MoveDragImage(const QPoint& positionInParent);
    void AutoScroll(const QPoint& position);
    void EndDrag();
    /// The target of a key in the grid; -1 for none.
    int keyTarget(int key) const;
    bool mayTake(const CMEE_Slide* target, int kind) const;

    int m_creationMode;
    CContext* mp_context;
    CMultimediaPlayer* mp_player = nullptr;
    CPhoneDevice* mp_phone = nullptr;
    CMessageMMS* mp_message = nullptr;
    CMEE_Slide* mp_currentSlide = nullptr;
    QList<CMEE_Slide*> m_slides;
    bool m_pressPending = false;
    QPoint m_pressPosition;
    QRect m_visibleRectangle;
    int m_dragState = NoDrag;
    QPoint m_dragHotSpot;
    QSize m_dragImageSize;
    QPointer<QLabel> mp_dragImage;
    int m_dropIndex = -1;
    int m_sourceIndex = -1;
    CMEE_Slide* mp_pressedSlide = nullptr;
    CMEE_Slide* mp_itemSource = nullptr;
    ADraggableSlideItem* mp_draggedItem = nullptr;
    CMEE_Slide* mp_itemTarget = nullptr;
    CActionContainer* mp_insertAction = nullptr;
    CActionContainer* mp_deleteAction = nullptr;
};
