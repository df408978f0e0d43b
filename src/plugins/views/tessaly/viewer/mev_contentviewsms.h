/*
 * Declares the view for a plain text message, the simplest of the content views here.
 */
#pragma once

#include "tessaly/viewer/mev_contentview.h"

class CMessageSMS;
class QTextEdit;

/// A text message's body, read-only.
class CMEV_ContentViewSMS : public AMEV_ContentView
{
    Q_OBJECT

public:
    CMEV_ContentViewSMS(CContext* context, QWidget* parent);

    void Initialize(CPhoneDevice* phone, AMessage* message) override;
    void GetTabOrderWidgets(QList<QWidget*>& widgets) override;
    int GetContentType() const override;

    QTextEdit* GetTextEdit() const { return mp_text; }

private:
    // Stays null until Initialize gets a text message; later messages are ignored.
    CMessageSMS* mp_message = nullptr;
    QTextEdit* mp_text = nullptr;
};
