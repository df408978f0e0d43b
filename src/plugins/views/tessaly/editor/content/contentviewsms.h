#pragma once

#include "tessaly/editor/content/contentview.h"

class CMessageSMS;
class CMessagesTextEdit;
class QHBoxLayout;

/// The text of a text message, with its length in characters and messages on the detail line. What
/// needs slides or attachments turns the message into a multimedia message.
class CMEE_ContentViewSMS : public AMEE_ContentView
{
    Q_OBJECT

public:
    CMEE_ContentViewSMS(CContext* context, int creationMode, QWidget* parent, QLabel* detailLabel);
    ~CMEE_ContentViewSMS() override;

    void Initialize(AMessage* ap_msg) override;
    void GetTabOrderWidgets(QList<QWidget*>& list) override;
    int GetContentType() const override { return 2; }
    void UpdateAction_AddBusinessCard() override;

    CMessagesTextEdit* GetTextEdit() const { return mp_textEdit; }

public slots:
    void Refresh_Detail() override;
    void ActivateAction_AddSlide() override;
    void ActivateAction_AddBusinessCard() override;
    void HandleDroppedAttachments() override;
    void TextContentChanged();

private:
    CMessageSMS* mp_sms = nullptr;
    QHBoxLayout* mp_layout = nullptr;
    CMessagesTextEdit* mp_textEdit = nullptr;
};
