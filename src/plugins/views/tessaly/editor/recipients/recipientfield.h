#pragma once

#include "tessaly/editor/recipients/proposerecipientslist.h"

#include <QPointer>
#include <QTextEdit>

class AMessage;
class CContact;
class CContactManager;

/// One recipient list of an edited message, To or Cc, as a line of text. Recipients with a
/// contact show as underlined names that the keyboard treats as one character; numbers and
/// addresses show as typed. While the user types, matching contacts are proposed below the field.
///
/// The field turns its text into the message's list when `ParseRecipients` is called and when a
/// proposal is taken; it checks nothing beyond what it reads.
class CMEE_RecipientField : public QTextEdit
{
    Q_OBJECT

public:
    explicit CMEE_RecipientField(QWidget* parent);
    ~CMEE_RecipientField() override;

    /// Binds the field to a list of the message, 1 To or 2 Cc. A message without a contact manager
    /// leaves the field unbound: its text then changes no list.
    void SetMessage(AMessage* ap_message, int a_iKind);
    void ParseRecipients();
    void Refresh_Recipients();
    void Refresh_Height();

    int GetKind() const { return m_kind; }
    CMEE_ProposeRecipientsList* GetProposals() const { return mp_proposals; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void RecipientsChanged();
    void BacktabPressed();
    void ForwardtabPressed();

public slots:
    void ContentChanged();
    void InsertProposed(CContact* ap_contact, const QString& ar_strNumber);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int GetRecipientAt(const QTextCursor& cursor) const;
    int GetRecipientAtPosition(int position) const;
    void SelectRecipient(QTextCursor& cursor, int number) const;
    void SkipBackward(QTextCursor& cursor, int number, QTextCursor::MoveMode mode) const;
    void SkipForward(QTextCursor& cursor, int number, QTextCursor::MoveMode mode) const;
    QString GetTypedText() const;
    int TypedTextStart(const QTextCursor& cursor) const;
    int TypedTextEnd(const QTextCursor& cursor) const;
    void UpdateRecipients(int position, CContact* contact, const QString& number);

    bool isBound() const { return mp_message && m_kind > 0; }
    /// Removes the recipient whose characters end before the cursor or start after it.
    bool removeObjectKey(QKeyEvent* event, QTextCursor& cursor);
    /// Moves over a recipient as over one character.
    bool moveOverObjectKey(QKeyEvent* event, QTextCursor& cursor) const;
    /// The keys that the proposals take while they are shown.
    bool proposalKey(QKeyEvent* event);
    void showProposalsFor(const QString& typed);
    void offerNumbers(int number, const QPoint& globalPos);

    QTextDocument* mp_document = nullptr;
    int m_kind = -1;
    AMessage* mp_message = nullptr;
    CContactManager* mp_contactManager = nullptr;
    bool m_updating = false;
    QChar m_separator;
    QSize m_sizeHint{-1, 0};
    QPointer<CMEE_ProposeRecipientsList> mp_proposals;
};
