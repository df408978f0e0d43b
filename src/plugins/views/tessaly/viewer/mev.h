/*
 * Holds the window's state in two lifetimes. The widgets and action containers are created once by
 * the constructor and stay until the dialog goes, whereas the content view is replaced with every
 * message. Code that uses the view must therefore fetch it again after SetMessage and allow for
 * null.
 */
#pragma once

#include "tessaly/dialogbase/messagedialog.h"

class AMEV_ContentView;
class CActionContainer;
class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QShortcut;
class QWidget;

/// The read-only viewer of one message: its header, a content view for its kind, the slide-show
/// buttons of a multimedia message, and the commands Help, Add to contacts, View business cards,
/// Print, Reply, Forward, Delete and Close. Work on the phone, files and printers leaves the dialog
/// as signals.
class CMEV : public AMessageDialog
{
    Q_OBJECT

public:
    /// A read-only viewer never offers Reply, Forward or Delete.
    CMEV(CContext* context, bool readOnly, QWidget* parent);
    ~CMEV() override;

    // Also puts the phone's name into the window title, but only when the base accepts the phone.
    bool SetPhone(CPhoneDevice* phone) override;
    // May be called again to replace the message; the view returned earlier by GetContentView is
    // deleted in the process, even if the new message is refused.
    bool SetMessage(AMessage* message) override;
    bool CloseDialog(int reason) override;

    // Null before the first message and for a message type without a view. The dialog keeps
    // ownership.
    AMEV_ContentView* GetContentView() const { return mp_contentView; }

public slots:
    void activateDialog();
    void PhoneChanged(CPhoneDevice* ap_phone) override;
    void ActivateAction_Help();
    void ActivateAction_Print();
    void ActivateAction_Reply();
    void ActivateAction_Forward();
    void ActivateAction_Delete();
    // Chains the view's widgets in front of the dialog's buttons; the content view asks for it
    // through its signal of the same name.
    void Refresh_TabOrder();

protected:
    void moveEvent(QMoveEvent* event) override;

private:
    // One row of the header for a person or list of persons. FillLine shows or hides the three
    // labels together, except that the thumbnail also needs a picture.
    struct HeaderLine
    {
        QLabel* caption;
        QLabel* thumbnail;
        QLabel* value;
    };

    void BuildForm();
    QFrame* BuildHeader();
    QFrame* BuildSlideButtons();
    QFrame* BuildBottomRow();
    void SetTexts();
    void CreateActions();
    // Without a slot the action is left for a content view to handle.
    CActionContainer* CreateAction(QPushButton* button, const QKeySequence& key,
                                   const QString& primaryTip, const QString& disconnectedTip,
                                   void (CMEV::*slot)());
    void FillHeader();
    void FillLine(const HeaderLine& line, const QString& text, const QPixmap& thumbnail);
    void CreateContentView();
    void dropContentView();
    void RefreshPhoneActions();
    void RefreshPhoneAction(CActionContainer* action, bool hidden);
    QString ApplicationName() const;

    // Fixed at construction, and read each time the phone commands are refreshed.
    bool m_readOnly;
    AMEV_ContentView* mp_contentView = nullptr;
    QShortcut* mp_helpShortcut = nullptr;

    CActionContainer* mp_actionHelp = nullptr;
    CActionContainer* mp_actionPrint = nullptr;
    CActionContainer* mp_actionReply = nullptr;
    CActionContainer* mp_actionForward = nullptr;
    CActionContainer* mp_actionDelete = nullptr;
    // This action and the five below start hidden, and are handed to the content view according to
    // the message type.
    CActionContainer* mp_actionAddToContacts = nullptr;
    CActionContainer* mp_actionAttachments = nullptr;
    CActionContainer* mp_actionPlay = nullptr;
    CActionContainer* mp_actionStop = nullptr;
    CActionContainer* mp_actionPrevious = nullptr;
    CActionContainer* mp_actionNext = nullptr;

    // The form.
    QFrame* mp_frameTop = nullptr;
    // The three lines hold null pointers until BuildHeader fills them.
    HeaderLine m_from{};
    HeaderLine m_to{};
    HeaderLine m_cc{};
    QLabel* mp_labelTimeText = nullptr;
    QLabel* mp_labelTime = nullptr;
    QLabel* mp_labelSubjectText = nullptr;
    QLabel* mp_labelSubject = nullptr;
    QWidget* mp_widgetContent = nullptr;
    QFrame* mp_frameActionButtons = nullptr;
    QPushButton* mp_buttonPrevious = nullptr;
    QPushButton* mp_buttonStop = nullptr;
    QPushButton* mp_buttonPlay = nullptr;
    QPushButton* mp_buttonNext = nullptr;
    QFrame* mp_frameBottom = nullptr;
    QPushButton* mp_buttonHelp = nullptr;
    QFrame* mp_line1 = nullptr;
    QPushButton* mp_buttonAddToContacts = nullptr;
    QPushButton* mp_buttonAttachments = nullptr;
    QPushButton* mp_buttonPrint = nullptr;
    QPushButton* mp_buttonReply = nullptr;
    QPushButton* mp_buttonForward = nullptr;
    QFrame* mp_line2 = nullptr;
    QPushButton* mp_buttonDelete = nullptr;
    QFrame* mp_line3 = nullptr;
    QPushButton* mp_buttonClose = nullptr;
};
