#pragma once

#include "corbane/recipients/recipient.h"

#include <QTextEdit>

#include <optional>

class CRecipientSelection;

/// Shows the chosen recipients as text, and lets the user select them, remove them and change their
/// numbers. It takes no text: recipients come and go only through the selection.
///
/// Each recipient is a run, its name and ";" tagged with its id, followed by an untagged joiner and
/// a space.
class CRecipientsField : public QTextEdit
{
    Q_OBJECT

public:
    explicit CRecipientsField(QWidget* parent = nullptr);

    void SetRecipientSelection(CRecipientSelection* selection) { m_selection = selection; }
    /// Which addresses the context menu offers.
    void SetRecipientMode(ERecipientMode mode) { m_mode = mode; }

signals:
    /// The user removed a recipient or changed its number in this field.
    void RecipientsChanged();

public slots:
    void RecipientAdded(CRecipient* ap_recipient);
    void RecipientRemoved(int a_iContact);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The ways in which text could get past the key filter.
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    /// Positions in the document. `end` lies behind the ";".
    struct Run
    {
        int id;
        int start;
        int end;
    };

    QList<Run> runs() const;
    std::optional<Run> runWithId(int id) const;
    std::optional<Run> runAt(const QTextCursor& cursor) const;
    CRecipient* recipientWithId(int id) const;

    void setTextColour(const QColor& colour);
    void select(int anchor, int position);
    void selectRun(const Run& run);
    void moveOver(QTextCursor::MoveOperation direction, bool extend);
    void removeSelectedRecipients();
    void offerNumbers(const CRecipient& recipient, const QPoint& globalPos);

    CRecipientSelection* m_selection = nullptr;
    ERecipientMode m_mode = ERecipientAll;
    bool m_showsPlaceholder = true;
};
