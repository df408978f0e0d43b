/*
 * Declares the editor view for a multimedia message, built around two pieces of state: the current
 * slide, on which the commands act, and the slide under the last drop. Files arrive one at a time
 * through AddContentItem, which the base class calls as it works off the conversion queue.
 * GetTargetSlide picks the slide, CheckMessageSize decides whether the message can take the item,
 * and refreshAfterAdding updates the commands it affects. ConversionsFinished ends such a run and
 * forgets the drop target and the slides made during it.
 */
#pragma once

#include "tessaly/editor/content/contentview.h"

#include <QPointer>
#include <QVector>

class CActionContainer;
class CContact;
class CMEE_AttachmentDialog;
class CMEE_Slide;
class CMEE_SlidesArea;
class CMEE_SlidesPanel;
class CMessageMMS;
class CMessageSlide;
class QHBoxLayout;

/// A multimedia message as a strip of slides, with the commands on the current slide, cut, copy
/// and paste of slides, a slide menu, duration and layout, and the attached business cards.
/// Where added items go, and whether the message can take them, is decided here too.
class CMEE_ContentViewMMS : public AMEE_ContentView
{
    Q_OBJECT

public:
    CMEE_ContentViewMMS(CContext* context, int creationMode, QWidget* parent, QLabel* detailLabel);
    ~CMEE_ContentViewMMS() override;

    void Initialize(AMessage* ap_msg) override;
    void GetTabOrderWidgets(QList<QWidget*>& list) override;
    int GetContentType() const override { return 0; }
    // More than a query: it also records the slide under the cursor, which
    // HandleDroppedAttachments and GetTargetSlide use later.
    bool CanAcceptDrop() override;
    // On TooLarge the caller offers the conversion options again and puts the file back in the
    // queue; on NotAdded the file is dropped.
    int AddContentItem(QIODevice* data, const QString& fileName, const QString& mimeType,
                       int kind) override;
    // True without a question when there is no slide to look at or nothing on it would be
    // replaced.
    bool ConfirmSlideTarget(int kind, bool useDropTarget) override;
    void ConversionsFinished() override;
    QSize minimumSizeHint() const override;

    void UpdateAction_AddImageOrVideoButton() override;
    void UpdateAction_AddImage() override;
    void UpdateAction_AddVideo() override;
    void UpdateAction_AddMusic() override;
    void UpdateAction_RemoveSlide() override;
    void UpdateAction_RemoveImageOrVideo() override;
    void UpdateAction_RemoveMusic() override;
    void UpdateAction_ChangeDuration() override;
    void UpdateAction_ChangeLayout() override;
    void UpdateAction_Attachments() override;

    CMEE_SlidesPanel* GetSlidesPanel() const { return mp_slidesPanel; }
    CMEE_Slide* GetCurrentSlide() const { return mp_currentSlide; }
    CMEE_AttachmentDialog* GetAttachmentDialog() const { return mp_dialogAttachments; }

public slots:
    void Refresh_Detail() override;
    void CurrentSlideChanged(CMEE_Slide* ap_slide);
    void ContextMenuRequest(QPoint ar_point);
    void ActivateAction_AddSlide() override;
    void ActivateAction_AddImageOrVideoButton() override;
    void ActivateAction_AddImage() override;
    void ActivateAction_AddVideo() override;
    void ActivateAction_AddMusicButton() override;
    void ActivateAction_AddMusic() override;
    void ActivateAction_RemoveSlide() override;
    void ActivateAction_RemoveImageOrVideo() override;
    void ActivateAction_RemoveMusic() override;
    void ActivateAction_ChangeDuration() override;
    void ActivateAction_ChangeLayout() override;
    void ActivateAction_Attachments() override;
    void RemoveAttachment(AAttachmentFile* ap_attachment) override;
    void ActivateAction_Cut();
    void ActivateAction_Copy();
    void ActivateAction_Paste();
    void AddBusinessCard();
    void AddAttachmentFile();
    void ClipboardContentChanged();
    void HandleDroppedAttachments() override;

private:
    CMessageSlide* currentMessageSlide() const;
    int currentSlideDuration() const;
    void UpdateImageActions();
    void UpdateMusicActions();
    void UpdateSlideItemActions();
    void UpdateClipboardActions();
    void refreshAfterAdding(int kind);
    /// Places a popup so that its bottom right lies at the top left of the command's button.
    void placePopup(QWidget* popup, CActionContainer* command) const;
    CActionContainer* createClipboardAction(const QString& text, QKeySequence::StandardKey key,
                                            void (CMEE_ContentViewMMS::*slot)());

    // Placement and the size limit.
    CMEE_Slide* GetTargetSlide(int kind);
    // A null target stands for a slide still to be made. The result Added only means that the item
    // may go in.
    int CheckMessageSize(CMessageSlide* target, QIODevice* data, const QString& fileName, int kind);
    bool isReducible(QIODevice* data, int kind) const;

    CMessageMMS* mp_mms = nullptr;
    CMEE_AttachmentDialog* mp_dialogAttachments = nullptr;
    QHBoxLayout* mp_layout = nullptr;
    CMEE_SlidesArea* mp_slidesArea = nullptr;
    CMEE_SlidesPanel* mp_slidesPanel = nullptr;
    CMEE_Slide* mp_currentSlide = nullptr;
    CActionContainer* mp_actionCopy = nullptr;
    CActionContainer* mp_actionCut = nullptr;
    CActionContainer* mp_actionPaste = nullptr;
    // Not owned. Set by CanAcceptDrop, null when the cursor was beside the slides, and cleared
    // once the queue has been worked off.
    CMEE_Slide* mp_dropTarget = nullptr;
    // Slides made during the current run, so that a later item of the same run can join an earlier
    // one instead of getting a slide of its own.
    QList<CMEE_Slide*> m_newSlides;
    /// Guarded: reading the contacts again deletes them.
    QVector<QPointer<CContact>> m_selectedContacts;
};
