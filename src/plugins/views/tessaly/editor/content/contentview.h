#pragma once

#include "tessaly/editor/editormode.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <memory>

class AAttachmentFile;
class AMEE_ConversionData;
class AMessage;
class CActionContainer;
class CAsyncManager;
class CContext;
class CPhoneDevice;
struct CMEE_ConversionQueue;
class QIODevice;
class QLabel;
class QMimeData;

/// The part of the message editor that shows and edits the content of the message: the text of a
/// text message, a business card, or the slides of a multimedia message. The editor holds one at a
/// time, chosen by the kind of the message.
///
/// The base owns what all views share: the editor's fourteen content commands and their default
/// states, dropped files, the file dialogs for media, and the way every file takes into the message
/// (queue, checks, conversion). A view that changes the kind of its message builds the new message
/// and asks for it with `ReplaceMessage`; the editor then makes the matching view, which takes over
/// the queue.
class AMEE_ContentView : public QWidget
{
    Q_OBJECT

public:
    /// The content commands, in the order in which the editor connects them.
    enum Action {
        ActionAddSlide,
        ActionAddImageOrVideoButton,
        ActionAddImage,
        ActionAddVideo,
        ActionAddMusicButton,
        ActionAddMusic,
        ActionAddBusinessCard,
        ActionRemoveSlide,
        ActionRemoveImageOrVideo,
        ActionRemoveMusic,
        ActionRemoveBusinessCard,
        ActionChangeDuration,
        ActionChangeLayout,
        ActionAttachments,
        kActionCount
    };

    /// The results of `AddContentItem`.
    enum AddResult { Added = 0, NotAdded = 1, TooLarge = 2 };
    /// The results of `CheckConversion`.
    enum CheckResult { Refuse = 0, AskOptions = 1, Accept = 2 };
    /// Kinds beyond the media kinds that `QueueFile` takes.
    static constexpr int kDetectKind = -1;
    static constexpr int kImageOrVideo = 10;
    static constexpr int kNoSlideDuration = -1;
    /// The largest multimedia message that the editor makes, in bytes.
    static constexpr qint64 kMaxMessageSize = 307200;

    AMEE_ContentView(CContext* context, int creationMode, QWidget* parent, QLabel* detailLabel);
    ~AMEE_ContentView() override;

    virtual void Initialize(AMessage* ap_msg);
    virtual void GetTabOrderWidgets(QList<QWidget*>& list);
    virtual int GetContentType() const { return -1; }
    virtual bool CanAcceptDrop();
    /// 0 added, 1 not added, 2 too large for the message: other options may help.
    virtual int AddContentItem(QIODevice* data, const QString& fileName, const QString& mimeType,
                               int kind);
    /// Whether the user agrees to put an item of the kind on the target slide.
    virtual bool ConfirmSlideTarget(int kind, bool useDropTarget);
    virtual void ConversionsFinished() {}

    virtual void UpdateAction_AddSlide();
    virtual void UpdateAction_AddImageOrVideoButton();
    virtual void UpdateAction_AddImage();
    virtual void UpdateAction_AddVideo();
    virtual void UpdateAction_AddMusic();
    virtual void UpdateAction_AddBusinessCard();
    virtual void UpdateAction_RemoveSlide();
    virtual void UpdateAction_RemoveImageOrVideo();
    virtual void UpdateAction_RemoveMusic();
    virtual void UpdateAction_RemoveBusinessCard();
    virtual void UpdateAction_ChangeDuration();
    virtual void UpdateAction_ChangeLayout();
    virtual void UpdateAction_Attachments();

    void ConnectAction(CActionContainer* container, int index);
    void SetPhone(CPhoneDevice* phone) { mp_phone = phone; }
    void UpdateActions();

    bool DragEnter(const QMimeData* data);
    bool Drop();
    /// `lists` holds one list for each media kind 0 to 4.
    void AddDroppedFiles(const QStringList* lists);
    void ClearDroppedFiles();
    int GetDroppedFileCount() const;

    /// Takes the queue, or makes one for null, and works off what it holds.
    void SetConversionQueue(CMEE_ConversionQueue* queue);
    /// The queue, which the view forgets.
    CMEE_ConversionQueue* TakeConversionQueue();
    CMEE_ConversionQueue* GetConversionQueue() const { return mp_queue.get(); }

    /// False when the file is refused, with the reason shown.
    bool QueueFile(const QString& path, int slideDuration, int kind);
    int CheckConversion(AMEE_ConversionData* record, const QString& path);
    bool ShowConversionDialog(AMEE_ConversionData* record);
    void ProcessConversionQueue();

    int GetCreationMode() const { return m_creationMode; }
    /// Whether a conversion still runs, also one whose dialog was cancelled.
    bool IsConverting() const;
    CActionContainer* GetAction(int index) const;

public slots:
    virtual void Refresh_Detail() {}
    virtual void ActivateAction_AddSlide() {}
    virtual void ActivateAction_AddImageOrVideoButton() {}
    virtual void ActivateAction_AddImage() {}
    virtual void ActivateAction_AddVideo() {}
    virtual void ActivateAction_AddMusicButton() {}
    virtual void ActivateAction_AddMusic() {}
    virtual void ActivateAction_AddBusinessCard() {}
    virtual void ActivateAction_RemoveSlide() {}
    virtual void ActivateAction_RemoveImageOrVideo() {}
    virtual void ActivateAction_RemoveMusic() {}
    virtual void ActivateAction_RemoveBusinessCard() {}
    virtual void ActivateAction_ChangeDuration() {}
    virtual void ActivateAction_ChangeLayout() {}
    virtual void ActivateAction_Attachments() {}
    virtual void HandleDroppedAttachments();
    virtual void RemoveAttachment(AAttachmentFile*) {}

signals:
    void ReplaceMessage(AMessage* ap_msg);
    void Refresh_TabOrder();
    void ParseRecipients();
    void UpdateAttachmentList();
    void DelayedHandleDroppedAttachments();
    void SetMEEMode(EMEEMode a_eMode);

protected:
    /// Lets the user pick a picture and/or a video and queues it for the current slide.
    void SelectImageOrVideoFile(bool image, bool video, int slideDuration);
    void SelectMusicFile(int slideDuration);
    void ShowEditingMMSSlidesNote();
    void ShowEditingMMSAttachmentsNote();
    /// Queues the dropped files that the target slide may take, then forgets them.
    void QueueDroppedFiles(int slideDuration);

    void setActionState(int index, bool visible, bool enabled);
    void setActionEnabled(int index, bool enabled);

    AMessage* message() const { return mp_message; }
    CPhoneDevice* phone() const { return mp_phone; }
    CContext* context() const { return mp_context; }
    QLabel* detailLabel() const { return mp_detailLabel; }
    CAsyncManager* operations() const { return mp_operations.get(); }
    void clearDropPending() { m_dropPending = false; }
    const std::array<QStringList, 5>& droppedFiles() const { return m_droppedFiles; }

private:
    void ConvertAndAdd(const QString& path, const std::shared_ptr<AMEE_ConversionData>& record);
    void RequeueWithOtherOptions(const AMEE_ConversionData* record, const QString& path);
    int askAboutUnsupported(const AMEE_ConversionData* record, bool convertible);
    /// Runs the file's conversion under the progress dialog and adds what it wrote.
    int convertAndAddItem(const QString& path, const std::shared_ptr<AMEE_ConversionData>& record);
    void showCritical(const QString& text);
    /// The file that the user chose in a dialog that starts in the folder last remembered under
    /// `settingsName`, and the folder it was chosen in.
    QString chooseFile(const QString& settingsName, const QString& filter, QString& folder);
    void rememberFolder(const QString& settingsName, const QString& folder);

    int m_creationMode;
    CPhoneDevice* mp_phone = nullptr;
    AMessage* mp_message = nullptr;
    std::array<CActionContainer*, kActionCount> m_actions{};
    QLabel* mp_detailLabel;
    std::array<QStringList, 5> m_droppedFiles;
    bool m_dropPending = false;
    std::unique_ptr<CMEE_ConversionQueue> mp_queue;
    std::unique_ptr<CAsyncManager> mp_operations;
    CContext* mp_context;
};
