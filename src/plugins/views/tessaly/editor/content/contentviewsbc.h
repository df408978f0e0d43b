#pragma once

#include "tessaly/editor/content/contentview.h"

class CMessageSBC;
class QHBoxLayout;
class QTextEdit;

/// A business card sent as a text message, shown read-only as the card renders itself.
class CMEE_ContentViewSBC : public AMEE_ContentView
{
    Q_OBJECT

public:
    CMEE_ContentViewSBC(CContext* context, int creationMode, QWidget* parent, QLabel* detailLabel);
    ~CMEE_ContentViewSBC() override;

    void Initialize(AMessage* ap_msg) override;
    void GetTabOrderWidgets(QList<QWidget*>& list) override;
    int GetContentType() const override { return 1; }
    /// Replaces the card by a dropped or chosen one.
    int AddContentItem(QIODevice* data, const QString& fileName, const QString& mimeType,
                       int kind) override;
    void UpdateAction_RemoveBusinessCard() override;

public slots:
    void Refresh_Detail() override;
    void ActivateAction_AddSlide() override;
    void ActivateAction_RemoveBusinessCard() override;
    void HandleDroppedAttachments() override;

private:
    void renderCard();

    CMessageSBC* mp_card = nullptr;
    QHBoxLayout* mp_layout = nullptr;
    QTextEdit* mp_viewer = nullptr;
};
