#pragma once

#include "tessaly/viewer/mev_contentview.h"

#include <QElapsedTimer>

class ASlide;
class CMEV_AttachmentDialog;
class CMEV_Slide;
class CMessageMMS;
class CMultimediaPlayer;

Q_MOC_INCLUDE("tessaly/slides/slide.h")

/// A multimedia message, one slide at a time, with a slide show that follows the slides' durations
/// and plays their music and video, and the commands that save attachments or copy a slide.
class CMEV_ContentViewMMS : public AMEV_ContentView
{
    Q_OBJECT

public:
    /// The slide show's tick.
    static constexpr int kTickMs = 100;

    CMEV_ContentViewMMS(CContext* context, QWidget* parent);
    ~CMEV_ContentViewMMS() override;

    void Initialize(CPhoneDevice* phone, AMessage* message) override;
    void ConnectAction(CActionContainer* action, int kind) override;
    void GetTabOrderWidgets(QList<QWidget*>& widgets) override;
    int GetContentType() const override;

    CMultimediaPlayer* GetPlayer() const { return mp_player; }
    CMEV_AttachmentDialog* GetAttachmentDialog() const { return mp_dialogAttachments; }
    int GetCurrentIndex() const { return m_currentIndex; }
    CMEV_Slide* GetCurrentSlide() const;
    bool IsPlaying() const { return m_playing; }
    /// The commands of the context menu, in its order; separators are null.
    QList<CActionContainer*> GetMenuActions() const;

    QSize minimumSizeHint() const override;

public slots:
    void ActivateAction_Attachments();
    void ActivateAction_Play();
    void ActivateAction_Stop();
    void ActivateAction_Next();
    void ActivateAction_Previous();
    void ActivateAction_First();
    void ActivateAction_Last();
    void ActivateAction_CopySlide();
    void ActivateAction_SaveAllAttachments();
    void ActivateAction_SaveAttachmentsOfThisSlide();
    void ActivateAction_SaveImage();
    void ActivateAction_SaveVideo();
    void ActivateAction_SaveMusic();
    void SaveAttachmentToFile(QList<AAttachmentFile*> a_listAttachments);
    void PhoneChanged(CPhoneDevice* ap_phone) override;
    void MusicItemClicked(ASlide* ap_slide);
    void MusicItemFinished(ASlide* ap_slide);
    void RequestVideoThumbnailRefresh(ASlide* ap_slide);
    void RequestVideoWindowRefresh();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ShowSlide(int index);
    void RefreshActions();
    void PlaceCurrentSlide();
    /// The widget of a slide, made the first time it is asked for; null outside the slides.
    CMEV_Slide* MakeSlideWidget(int index);
    void SaveSlideItem(int kind);
    CActionContainer* CreateAction(const char* text, void (CMEV_ContentViewMMS::*slot)());
    CActionContainer* CreateShortcut(const QKeySequence& key, void (CMEV_ContentViewMMS::*slot)());

    CMessageMMS* mp_message = nullptr;
    CMultimediaPlayer* mp_player = nullptr;
    bool m_playing = false;
    int m_timerId = -1;
    QElapsedTimer m_slideClock;
    int m_currentIndex = -1;
    /// One entry for each slide of the message; null until the slide is first shown.
    QList<CMEV_Slide*> m_slides;

    CActionContainer* mp_actionAttachments = nullptr;
    CActionContainer* mp_actionPlay = nullptr;
    CActionContainer* mp_actionStop = nullptr;
    CActionContainer* mp_actionPrevious = nullptr;
    CActionContainer* mp_actionNext = nullptr;

    CActionContainer* mp_actionFirst = nullptr;
    CActionContainer* mp_actionLast = nullptr;
    CActionContainer* mp_actionCopySlide = nullptr;
    CActionContainer* mp_actionSaveAll = nullptr;
    CActionContainer* mp_actionSaveThisSlide = nullptr;
    CActionContainer* mp_actionSaveImage = nullptr;
    CActionContainer* mp_actionSaveVideo = nullptr;
    CActionContainer* mp_actionSaveMusic = nullptr;

    CMEV_AttachmentDialog* mp_dialogAttachments = nullptr;
};
