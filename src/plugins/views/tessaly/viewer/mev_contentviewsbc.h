/*
 * Declares the view that shows one business card and keeps its add command in step with the phone
 * and the service.
 */
#pragma once

#include "tessaly/viewer/mev_contentview.h"

class CMessageSBC;
class QTextEdit;

/// A business card, and the command that adds it to the phone's contacts.
class CMEV_ContentViewSBC : public AMEV_ContentView
{
    Q_OBJECT

public:
    CMEV_ContentViewSBC(CContext* context, QWidget* parent);

    void Initialize(CPhoneDevice* phone, AMessage* message) override;
    void ConnectAction(CActionContainer* action, int kind) override;
    void GetTabOrderWidgets(QList<QWidget*>& widgets) override;
    int GetContentType() const override;

    QTextEdit* GetTextEdit() const { return mp_text; }

public slots:
    void ActivateAction_AddToContacts();
    void PhoneChanged(CPhoneDevice* ap_phone) override;

private:
    void RefreshAddToContacts();

    // Set by the first Initialize that gets a business card, and not replaced afterwards.
    CMessageSBC* mp_message = nullptr;
    QTextEdit* mp_text = nullptr;
    // Null until ConnectAction brings it.
    CActionContainer* mp_actionAddToContacts = nullptr;
};
