#pragma once

#include <QTextEdit>

class AAttachmentFile;
class AMessage;

/// The business cards attached to a multimedia message, each one token of a contact icon and the
/// card's name, which the keyboard and the mouse select as a whole. Deleting a token asks for the
/// card's removal; the field itself never changes the message.
class CMEE_AttachmentField : public QTextEdit
{
    Q_OBJECT

public:
    explicit CMEE_AttachmentField(QWidget* parent);

    void SetMessage(AMessage* ap_message);
    /// Shows the message's cards again.
    void Refresh();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void RemoveAttachment(AAttachmentFile* ap_attachment);
    void EnterKeyPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void AdjustHeight();
    int GetAttachmentIndex(const QTextCursor& cursor) const;
    void SelectAttachment(QTextCursor& cursor) const;
    void MoveToAttachmentStart(QTextCursor& cursor, QTextCursor::MoveMode mode) const;
    void MoveToAttachmentEnd(QTextCursor& cursor, QTextCursor::MoveMode mode) const;
    void MovePastAttachmentRight(QTextCursor& cursor, QTextCursor::MoveMode mode) const;
    void MovePastAttachmentLeft(QTextCursor& cursor, QTextCursor::MoveMode mode) const;
    void RemoveAttachmentAt(int number);
    void RemoveAllAttachments();
    QList<AAttachmentFile*> otherAttachments() const;
    /// Handles the key on `cursor`; false for a key that the text edit handles.
    bool moveOrRemove(QKeyEvent* event, QTextCursor& cursor);

    QTextDocument* mp_document = nullptr;
    AMessage* mp_message = nullptr;
    QSize m_sizeHint{-1, 0};
};
