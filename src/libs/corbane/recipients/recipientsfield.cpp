#include "corbane/recipients/recipientsfield.h"

#include "corbane/recipients/recipientselection.h"
#include "corbane/recipients/selectnumberpopup.h"
#include "corbane/recipients/textobjects.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTextBlock>

namespace {

constexpr QStringView kSeparator = u"\u200D ";
/// A selected run includes the joiner, which forms one character with the ";".
constexpr int kJoinerLength = 1;

int idIn(const QTextCharFormat& format)
{
    return corbane::textObjectNumber(format);
}

/// All runs lie in one paragraph, so a name must not start another.
QString displayText(const CRecipient& recipient)
{
    static const QRegularExpression lineBreak(QStringLiteral("\\R"));
    QString text = recipient.GetName().isEmpty() ? recipient.GetAddress() : recipient.GetName();
    return text.replace(lineBreak, QStringLiteral(" "));
}

} // namespace

CRecipientsField::CRecipientsField(QWidget* parent)
    : QTextEdit(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    setUndoRedoEnabled(false);
    setTextColour(Qt::gray);
    insertPlainText(QCoreApplication::translate(
        "Recipient Selection Dialog", "Choose recipient by double clicking the contact",
        "Text shown on recipient field when it has no recipients."));
}

void CRecipientsField::setTextColour(const QColor& colour)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Text, colour);
    setPalette(colours);
}

void CRecipientsField::RecipientAdded(CRecipient* ap_recipient)
{
    if (m_showsPlaceholder) {
        m_showsPlaceholder = false;
        setTextColour(Qt::black);
        clear();
    }

    const QTextCharFormat tagged = corbane::textObjectFormat(ap_recipient->GetId());

    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(displayText(*ap_recipient) + u';', tagged);
    cursor.insertText(kSeparator.toString(), QTextCharFormat());
    setTextCursor(cursor);
}

void CRecipientsField::RecipientRemoved(int a_iContact)
{
    const std::optional<Run> run = runWithId(a_iContact);
    if (!run)
        return;

    QTextCursor cursor(document());
    cursor.setPosition(run->start);
    cursor.setPosition(run->end + int(kSeparator.size()), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

QList<CRecipientsField::Run> CRecipientsField::runs() const
{
    QList<Run> found;
    for (auto it = document()->firstBlock().begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int id = idIn(fragment.charFormat());
        if (id == 0)
            continue;
        if (found.isEmpty() || found.last().id != id)
            found.append({id, fragment.position(), 0});
        found.last().end = fragment.position() + fragment.length();
    }
    return found;
}

std::optional<CRecipientsField::Run> CRecipientsField::runWithId(int id) const
{
    for (const Run& run : runs()) {
        if (run.id == id)
            return run;
    }
    return std::nullopt;
}

/// The run of the character before the cursor, or at the very start of the one after it.
std::optional<CRecipientsField::Run> CRecipientsField::runAt(const QTextCursor& cursor) const
{
    return runWithId(idIn(cursor.charFormat()));
}

CRecipient* CRecipientsField::recipientWithId(int id) const
{
    return m_selection ? m_selection->GetRecipient(id) : nullptr;
}

void CRecipientsField::select(int anchor, int position)
{
    QTextCursor cursor(document());
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void CRecipientsField::selectRun(const Run& run)
{
    select(run.start, run.end + kJoinerLength);
}

/// Selects the whole recipient at the cursor, or where there is none, moves by one character.
void CRecipientsField::moveOver(QTextCursor::MoveOperation direction, bool extend)
{
    const std::optional<Run> run = runAt(textCursor());
    if (!run) {
        moveCursor(direction, extend ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        return;
    }

    int from = run->start;
    int to = run->end + kJoinerLength;
    if (direction == QTextCursor::PreviousCharacter)
        std::swap(from, to);
    select(extend ? textCursor().anchor() : from, to);
}

/// A recipient is selected when the ";" that ends its run is. One inside a name does not count.
void CRecipientsField::removeSelectedRecipients()
{
    const int start = textCursor().selectionStart();
    const int end = textCursor().selectionEnd();
    select(start, start);

    for (const Run& run : runs()) {
        if (m_selection && run.end > start && run.end <= end)
            m_selection->RemoveRecipient(run.id);
    }
    emit RecipientsChanged();
}

void CRecipientsField::keyPressEvent(QKeyEvent* event)
{
    const bool extend = event->modifiers().testFlag(Qt::ShiftModifier);
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
        QTextEdit::keyPressEvent(event);
        break;
    case Qt::Key_Left:
        moveOver(QTextCursor::PreviousCharacter, extend);
        break;
    case Qt::Key_Right:
        moveOver(QTextCursor::NextCharacter, extend);
        break;
    case Qt::Key_Backspace:
        if (textCursor().selectedText().trimmed().isEmpty())
            moveOver(QTextCursor::PreviousCharacter, extend);
        else
            removeSelectedRecipients();
        break;
    case Qt::Key_Delete:
        removeSelectedRecipients();
        break;
    default:
        event->ignore();
        break;
    }
}

void CRecipientsField::mousePressEvent(QMouseEvent* event)
{
    if (const std::optional<Run> run = runAt(cursorForPosition(event->pos()))) {
        selectRun(*run);
        return;
    }

    // A press inside a selection could start a drag that moves the text out of the field.
    if (event->button() == Qt::LeftButton && !event->modifiers().testFlag(Qt::ShiftModifier))
        setTextCursor(cursorForPosition(event->pos()));
    QTextEdit::mousePressEvent(event);
}

void CRecipientsField::mouseMoveEvent(QMouseEvent* event)
{
    const std::optional<Run> run = runAt(cursorForPosition(event->pos()));
    if (run && event->buttons() != Qt::NoButton)
        select(textCursor().anchor(), run->start);
    else
        QTextEdit::mouseMoveEvent(event);
}

bool CRecipientsField::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const QPoint position = viewport()->mapFrom(this, static_cast<QHelpEvent*>(event)->pos());
        const CRecipient* recipient =
            recipientWithId(idIn(cursorForPosition(position).charFormat()));
        const QString address = recipient ? recipient->GetAddress() : QString();
        setToolTip(Qt::mightBeRichText(address) ? Qt::convertFromPlainText(address) : address);
    }
    return QTextEdit::event(event);
}

void CRecipientsField::contextMenuEvent(QContextMenuEvent* event)
{
    const std::optional<Run> run = runAt(cursorForPosition(event->pos()));
    const CRecipient* recipient = run ? recipientWithId(run->id) : nullptr;
    if (!recipient)
        return;

    selectRun(*run);
    if (recipient->GetContact())
        offerNumbers(*recipient, viewport()->mapToGlobal(event->pos()));
}

void CRecipientsField::offerNumbers(const CRecipient& recipient, const QPoint& globalPos)
{
    const int id = recipient.GetId();
    CSelectNumberPopup popup(this);
    const QString address =
        popup.SelectNumber(recipient.GetContact(), globalPos, m_mode, recipient.GetAddress(), true,
                           m_selection->GetAddresses(recipient.GetContact()));

    // A read that ended while the popup was open has removed every recipient.
    CRecipient* remaining = recipientWithId(id);
    if (!remaining || (address.isEmpty() && !popup.ClearSelected()))
        return;

    if (popup.ClearSelected())
        m_selection->RemoveRecipient(id);
    else
        remaining->SetAddress(address);
    emit RecipientsChanged();
}

void CRecipientsField::inputMethodEvent(QInputMethodEvent* event)
{
    event->ignore();
}

bool CRecipientsField::canInsertFromMimeData(const QMimeData* /*source*/) const
{
    return false;
}

void CRecipientsField::insertFromMimeData(const QMimeData* /*source*/) {}
