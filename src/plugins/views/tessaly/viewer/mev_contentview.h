#pragma once

#include <QFrame>
#include <QList>

class AAttachmentFile;
class AMessage;
class CActionContainer;
class CContext;
class CPhoneDevice;

Q_MOC_INCLUDE("tessaly/model/mms/attachmentfile.h")
Q_MOC_INCLUDE("tessaly/model/phone/phonedevice.h")

/// The body of a message in the viewer, one kind of view for each kind of message. A view saves
/// nothing itself: its requests leave through the signals, which the dialog relays.
class AMEV_ContentView : public QFrame
{
    Q_OBJECT

public:
    /// The kinds of command that the dialog hands to a multimedia view.
    enum ActionKind { ActionAttachments = 0, ActionPlay, ActionStop, ActionPrevious, ActionNext };
    /// The one kind of command that a business-card view takes.
    static constexpr int ActionAddToContacts = 0;

    AMEV_ContentView(CContext* context, QWidget* parent);

    virtual void Initialize(CPhoneDevice* phone, AMessage* message);
    virtual void ConnectAction(CActionContainer* action, int kind);
    virtual void GetTabOrderWidgets(QList<QWidget*>& widgets);
    /// The message type that the view shows; -1 in the base.
    virtual int GetContentType() const { return -1; }

public slots:
    virtual void PhoneChanged(CPhoneDevice* ap_phone);

signals:
    void Refresh_TabOrder();
    void SaveAttachments(QList<AAttachmentFile*> a_listAttachments, QWidget* a_parent);
    void SaveAttachment(AAttachmentFile* ap_attachment, QWidget* a_parent);
    void SaveBusinessCardToContacts(QList<AAttachmentFile*> a_listAttachments);

protected:
    CPhoneDevice* mp_phone = nullptr;
    CContext* mp_context = nullptr;
};
