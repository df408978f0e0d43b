/*
 * Shows one of a message's recipient lists as editable text and reads the text back into that
 * list. Refresh_Recipients writes each contact's name as an object numbered by its place in the
 * list, counted from 1, and UpdateRecipients uses those numbers to find the old entries again, so
 * text and list are rewritten together. Typing runs through ContentChanged, which looks up
 * contacts for the text around the cursor; a chosen proposal comes back through InsertProposed and
 * replaces that text. keyPressEvent tries the object handling before the proposals, and QTextEdit
 * last. m_updating keeps the field's own rewriting from counting as typing.
 */
#include "tessaly/editor/recipients/recipientfield.h"

#include "corbane/contacts/contactmanager.h"
#include "corbane/recipients/selectnumberpopup.h"
#include "corbane/recipients/textobjects.h"
#include "styleapi/corvix.h"
#include "tessaly/editor/recipients/proposerecipientslist.h"
#include "tessaly/editor/recipients/recipienttext.h"
#include "tessaly/model/messages/amessage.h"
#include "tessaly/model/utils/messageutils.h"
#include "tessaly/model/utils/windowsutils.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QSet>
#include <QTextBlock>
#include <QToolTip>

#include <initializer_list>

namespace {

/// Stands before a list of recipients and behind each recipient object: it keeps the object's
/// format from reaching what is typed next, and toPlainText keeps it.
constexpr QChar kJoiner = QChar(0x200D);
// Replaces the spaces in a contact's name, so that a line does not wrap inside it. toPlainText
// gives it back as an ordinary space.
constexpr QChar kNoBreakSpace = QChar(0x00A0);
constexpr int kMaximumLines = 3;
constexpr int kProposalsGap = 2;

bool matchesAny(QKeyEvent* event, std::initializer_list<QKeySequence::StandardKey> keys)
{
    for (const QKeySequence::StandardKey key : keys) {
        if (event->matches(key))
            return true;
    }
    return false;
}

/// The keys after which the proposals no longer belong to what is typed.
bool hidesProposals(QKeyEvent* event)
{
    using K = QKeySequence;
    // The plain line and page moves are missing here because kProposalSteps uses them to walk
    // through the proposals.
    return event->key() == Qt::Key_Escape
           || matchesAny(
               event, {K::MoveToNextChar,        K::MoveToNextWord,     K::MoveToPreviousChar,
                       K::MoveToPreviousWord,    K::MoveToEndOfLine,    K::MoveToEndOfBlock,
                       K::MoveToEndOfDocument,   K::MoveToStartOfLine,  K::MoveToStartOfBlock,
                       K::MoveToStartOfDocument, K::SelectNextChar,     K::SelectNextWord,
                       K::SelectNextLine,        K::SelectNextPage,     K::SelectPreviousChar,
                       K::SelectPreviousWord,    K::SelectPreviousLine, K::SelectPreviousPage,
                       K::SelectEndOfLine,       K::SelectEndOfBlock,   K::SelectEndOfDocument,
                       K::SelectStartOfLine,     K::SelectStartOfBlock, K::SelectStartOfDocument});
}

// Ties a key to its cursor operation, so that moveOverObjectKey can carry the move out itself and
// see where it lands. Keys without a row in kMovements are left to QTextEdit.
struct Movement
{
    QKeySequence::StandardKey key;
    QTextCursor::MoveOperation operation;
    bool forward;
    QTextCursor::MoveMode mode;
};

constexpr Movement kMovements[] = {
    {QKeySequence::MoveToNextChar, QTextCursor::NextCharacter, true, QTextCursor::MoveAnchor},
    {QKeySequence::MoveToNextWord, QTextCursor::NextWord, true, QTextCursor::MoveAnchor},
    {QKeySequence::MoveToNextLine, QTextCursor::Down, true, QTextCursor::MoveAnchor},
    {QKeySequence::MoveToEndOfLine, QTextCursor::EndOfLine, true, QTextCursor::MoveAnchor},
    {QKeySequence::MoveToPreviousChar, QTextCursor::PreviousCharacter, false,
     QTextCursor::MoveAnchor},
    {QKeySequence::MoveToPreviousWord, QTextCursor::PreviousWord, false, QTextCursor::MoveAnchor},
    {QKeySequence::MoveToPreviousLine, QTextCursor::Up, false, QTextCursor::MoveAnchor},
    {QKeySequence::MoveToStartOfLine, QTextCursor::StartOfLine, false, QTextCursor::MoveAnchor},
    {QKeySequence::SelectNextChar, QTextCursor::NextCharacter, true, QTextCursor::KeepAnchor},
    {QKeySequence::SelectNextWord, QTextCursor::NextWord, true, QTextCursor::KeepAnchor},
    {QKeySequence::SelectNextLine, QTextCursor::Down, true, QTextCursor::KeepAnchor},
    {QKeySequence::SelectEndOfLine, QTextCursor::EndOfLine, true, QTextCursor::KeepAnchor},
    {QKeySequence::SelectPreviousChar, QTextCursor::PreviousCharacter, false,
     QTextCursor::KeepAnchor},
    {QKeySequence::SelectPreviousWord, QTextCursor::PreviousWord, false, QTextCursor::KeepAnchor},
    {QKeySequence::SelectPreviousLine, QTextCursor::Up, false, QTextCursor::KeepAnchor},
    {QKeySequence::SelectStartOfLine, QTextCursor::StartOfLine, false, QTextCursor::KeepAnchor},
};

/// The keys that move through the proposals while they are shown, and their steps.
constexpr std::pair<QKeySequence::StandardKey, int> kProposalSteps[] = {
    {QKeySequence::MoveToNextLine, CMEE_ProposeRecipientsList::NextRow},
    {QKeySequence::MoveToPreviousLine, CMEE_ProposeRecipientsList::PreviousRow},
    {QKeySequence::MoveToPreviousPage, CMEE_ProposeRecipientsList::FirstRow},
    {QKeySequence::MoveToNextPage, CMEE_ProposeRecipientsList::LastRow},
};

bool isReturn(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

CMEE_RecipientField::CMEE_RecipientField(QWidget* parent)
    : QTextEdit(parent)
{
    setProperty(corvix::kThemeRole, "messageEditor.textEdit.recipient");
    setFrameShape(QFrame::StyledPanel);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAcceptRichText(false);

    mp_document = new QTextDocument(this);
    setDocument(mp_document);
    m_separator = CWindowsUtils::GetListSeparator();

    // The list is a child of the window and not of the field, so that it can reach beyond the
    // field's edges.
    mp_proposals = new CMEE_ProposeRecipientsList(window());
    connect(mp_document, &QTextDocument::contentsChanged, this,
            &CMEE_RecipientField::ContentChanged);
    connect(mp_proposals, &CMEE_ProposeRecipientsList::InsertProposed, this,
            &CMEE_RecipientField::InsertProposed);
    connect(mp_proposals, &CMEE_ProposeRecipientsList::ForwardtabPressed, this,
            &CMEE_RecipientField::ForwardtabPressed);
    Refresh_Height();
}

CMEE_RecipientField::~CMEE_RecipientField()
{
    // The list does not go away with the field by itself, since the window is its parent. If the
    // window has destroyed it already, the QPointer is null and the delete does nothing.
    delete mp_proposals.data();
}

void CMEE_RecipientField::SetMessage(AMessage* ap_message, int a_iKind)
{
    mp_message = ap_message;
    if (!mp_message)
        return;
    mp_contactManager = CMessageUtils::GetContactManager(mp_message);
    if (!mp_contactManager)
        return;
    // Set before the refresh, which returns at once unless the kind is above 0.
    m_kind = a_iKind;
    mp_proposals->SetContactManager(mp_contactManager,
                                    mp_message->GetType() == AMessage::KindMultimedia);
    Refresh_Recipients();
}

void CMEE_RecipientField::ParseRecipients()
{
    // Position -1 lies in no segment, because segments start at 0 or later, so each typed part is
    // read as it stands and none is given a contact.
    UpdateRecipients(-1, nullptr, {});
    emit RecipientsChanged();
}

void CMEE_RecipientField::Refresh_Recipients()
{
    if (!isBound() || !mp_document)
        return;

    // clear and insertText make the document emit contentsChanged; without the flag ContentChanged
    // would announce a change and look up proposals for text that nobody typed.
    m_updating = true;
    mp_document->clear();
    QTextCursor cursor = textCursor();
    mp_message->RefreshContacts();
    const QList<CContactInfo> recipients = mp_message->GetRecipients(m_kind);
    const QTextCharFormat plain;
    if (!recipients.isEmpty())
        cursor.insertText(QString(kJoiner), plain);

    // With the separator ';', a contact Ann and the bare number 123 become joiner, Ann as object
    // 1, joiner, '; ', '123', '; '. Objects count from 1 because 0 stands for plain text, and 123
    // uses up number 2 although it is no object.
    for (int index = 0; index < recipients.size(); ++index) {
        const CContactInfo& recipient = recipients.at(index);
        if (const CContact* contact = recipient.GetContact()) {
            QString name = contact->GetName();
            // A blank name would leave an object that the user cannot see, so the number is shown
            // instead.
            if (name.trimmed().isEmpty())
                name = recipient.GetNumber();
            name.replace(u' ', kNoBreakSpace);
            cursor.insertText(
                name, corbane::textObjectFormat(index + 1, corbane::TextObjectLook::Underlined));
            cursor.insertText(QString(kJoiner), plain);
        } else {
            cursor.insertText(recipient.GetNumber(), plain);
        }
        cursor.insertText(QString(m_separator) + u' ', plain);
    }

    setTextCursor(cursor);
    // Turning undo off empties the undo stack. Otherwise undo could bring back objects whose
    // numbers refer to an earlier list.
    mp_document->setUndoRedoEnabled(false);
    mp_document->setUndoRedoEnabled(true);
    m_updating = false;
}

void CMEE_RecipientField::Refresh_Height()
{
    if (!mp_document)
        return;
    const corbane::FittedHeight fitted = corbane::fittedHeight(*this, *mp_document, kMaximumLines);
    setVerticalScrollBarPolicy(fitted.overflows ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const QSize hint(-1, fitted.height);
    // resizeEvent calls this method too, so the layout is told only of a real change; telling it
    // each time could set off one resize after another.
    if (hint != m_sizeHint) {
        m_sizeHint = hint;
        updateGeometry();
    }
}

QSize CMEE_RecipientField::sizeHint() const
{
    return minimumSizeHint();
}

QSize CMEE_RecipientField::minimumSizeHint() const
{
    return m_sizeHint;
}

int CMEE_RecipientField::GetRecipientAt(const QTextCursor& cursor) const
{
    // charFormat describes the character before the cursor, but at the start of a block the one
    // after it. The joiner at the start of the text therefore keeps position 0 from counting as
    // part of the first object.
    return corbane::textObjectNumber(cursor.charFormat());
}

int CMEE_RecipientField::GetRecipientAtPosition(int position) const
{
    return mp_document ? corbane::textObjectBefore(*mp_document, position) : 0;
}

/// Selects the whole object with the character behind it, its joiner.
void CMEE_RecipientField::SelectRecipient(QTextCursor& cursor, int number) const
{
    // Position p looks at the character with index p - 1. For joiner, Ann, joiner the positions 2
    // to 4 match, so start is 1 and end is 4, and the selection from 1 to 5 takes in the joiner
    // behind the name. If the number is not found, the cursor keeps its place without a selection.
    cursor.clearSelection();
    // characterCount includes the paragraph separator that ends the document, which is not part of
    // the text.
    const int length = mp_document->characterCount() - 1;
    int start = -1;
    int end = -1;
    for (int position = 1; position <= length; ++position) {
        if (GetRecipientAtPosition(position) != number)
            continue;
        if (start < 0)
            start = position - 1;
        end = position;
    }
    if (start < 0)
        return;
    cursor.setPosition(start);
    cursor.setPosition(qMin(end + 1, length), QTextCursor::KeepAnchor);
}

void CMEE_RecipientField::SkipBackward(QTextCursor& cursor, int number,
                                       QTextCursor::MoveMode mode) const
{
    // Stops in front of the object's first character.
    while (!cursor.atStart() && GetRecipientAtPosition(cursor.position()) == number)
        cursor.movePosition(QTextCursor::PreviousCharacter, mode);
}

void CMEE_RecipientField::SkipForward(QTextCursor& cursor, int number,
                                      QTextCursor::MoveMode mode) const
{
    // Steps before it tests, so it ends past the object and its joiner, where typed text does not
    // take on the object's format.
    while (!cursor.atEnd()) {
        cursor.movePosition(QTextCursor::NextCharacter, mode);
        if (GetRecipientAtPosition(cursor.position()) != number)
            break;
    }
}

QString CMEE_RecipientField::GetTypedText() const
{
    const QTextCursor cursor = textCursor();
    if (GetRecipientAt(cursor) != 0)
        return {};
    const int start = TypedTextStart(cursor);
    const int end = TypedTextEnd(cursor);
    if (end < start)
        return {};
    // TypedTextEnd gives the last index, hence the + 1. With the cursor at the end of the text it
    // gives the length instead, and mid clips the surplus: for 'Bob' and cursor 3 the call is
    // mid(0, 4), which is 'Bob'.
    return mp_document->toPlainText().mid(start, end - start + 1);
}

int CMEE_RecipientField::TypedTextStart(const QTextCursor& cursor) const
{
    // toPlainText has one character for each document position, so cursor positions serve as
    // indexes into it.
    return recipienttext::typedTextStart(
        mp_document->toPlainText(), cursor.position(), m_separator,
        [this](int position) { return GetRecipientAtPosition(position); });
}

int CMEE_RecipientField::TypedTextEnd(const QTextCursor& cursor) const
{
    return recipienttext::typedTextEnd(
        mp_document->toPlainText(), cursor.position(), m_separator,
        [this](int position) { return GetRecipientAtPosition(position); });
}

void CMEE_RecipientField::UpdateRecipients(int position, CContact* contact, const QString& number)
{
    if (!isBound())
        return;

    const QList<CContactInfo> old = mp_message->GetRecipients(m_kind);
    QString text = mp_document->toPlainText();
    // Blanks belong to no object in splitSegments, while a joiner left in place would become a
    // recipient of its own. One character replaces one, so the positions still match the document.
    text.replace(kJoiner, u' ');
    const QList<recipienttext::Segment> segments = recipienttext::splitSegments(
        text, m_separator, [this](int at) { return GetRecipientAtPosition(at); });

    QList<CContactInfo> read;
    for (const recipienttext::Segment& segment : segments) {
        if (segment.object > 0) {
            // Object n is entry n - 1. It keeps its contact and number, which the name in the text
            // does not hold; a number beyond the list is dropped.
            if (segment.object - 1 < old.size())
                read.append(old.at(segment.object - 1));
        } else if (segment.start <= position && position <= segment.end) {
            // The part that holds the cursor becomes the chosen contact. In '12; Jo' the parts
            // span 0 to 2 and 3 to 6, so with the cursor at 6 'Jo' is replaced and '12' stays.
            read.append(CContactInfo(number, contact));
        } else {
            read.append(CContactInfo(segment.text, nullptr));
        }
    }

    mp_message->ClearRecipients(m_kind);
    QSet<QString> seen;
    for (const CContactInfo& recipient : read) {
        // Entries are compared by their cleaned address: '55-12' and '5512' are one recipient, and
        // the first one stays.
        const QString address = recipienttext::cleanAddress(recipient.GetNumber());
        if (seen.contains(address))
            continue;
        seen.insert(address);
        mp_message->AddRecipient(m_kind, CContactInfo(address, recipient.GetContact()), true);
    }
    // The text is rebuilt so that its object numbers fit the new list. The height needs its own
    // call, because ContentChanged returns early during the rebuild.
    Refresh_Recipients();
    Refresh_Height();
}

void CMEE_RecipientField::ContentChanged()
{
    if (m_updating)
        return;
    Refresh_Height();
    emit RecipientsChanged();
    if (mp_contactManager)
        showProposalsFor(GetTypedText());
}

void CMEE_RecipientField::showProposalsFor(const QString& typed)
{
    const QList<CContact*> contacts =
        typed.isEmpty() ? QList<CContact*>() : mp_contactManager->FindMatchingContacts(typed);

    QTextCursor start = textCursor();
    // Placed at the start of the typed text, the list stays where it is while more is typed.
    start.setPosition(TypedTextStart(start));
    QPoint topLeft;
    QPoint rightLimit;
    if (QWidget* parent = mp_proposals->parentWidget()) {
        // cursorRect is relative to the viewport and the list to its parent, so both points are
        // converted; mapTo needs that parent to be an ancestor of the field.
        const QRect place = cursorRect(start);
        topLeft =
            viewport()->mapTo(parent, QPoint(place.center().x(), place.bottom() + kProposalsGap));
        rightLimit = mapTo(parent, rect().topRight());
        rightLimit.setY(topLeft.y());
    }
    mp_proposals->ShowProposals(contacts, topLeft, rightLimit);
}

void CMEE_RecipientField::InsertProposed(CContact* ap_contact, const QString& ar_strNumber)
{
    // The cursor tells which part of the text to replace, so it must still stand in the text that
    // the proposals were made for.
    UpdateRecipients(textCursor().position(), ap_contact, ar_strNumber);
    emit RecipientsChanged();
}

bool CMEE_RecipientField::removeObjectKey(QKeyEvent* event, QTextCursor& cursor)
{
    const bool backspace = event->key() == Qt::Key_Backspace;
    const bool forward =
        event->matches(QKeySequence::Delete) || event->matches(QKeySequence::DeleteEndOfWord);
    const bool wordBack = event->matches(QKeySequence::DeleteStartOfWord);
    if (!backspace && !forward && !wordBack)
        return false;

    bool handled = false;
    if (!cursor.hasSelection()) {
        // Going back, the cursor stands behind the joiner, so the name ends one character earlier:
        // with joiner, Ann, joiner the cursor is at 5 and position 4 belongs to the object. Going
        // forward from 1, position 2 is the first character of the name.
        const int position = cursor.position();
        const int number =
            forward ? GetRecipientAtPosition(position + 1) : GetRecipientAtPosition(position - 1);
        if (number > 0) {
            if (forward)
                cursor.movePosition(QTextCursor::NextCharacter);
            else if (wordBack)
                cursor.movePosition(QTextCursor::PreviousCharacter);
            SelectRecipient(cursor, number);
            cursor.removeSelectedText();
            handled = true;
        }
    }
    // Sent for each deletion key, also when the deletion itself is left to QTextEdit.
    emit RecipientsChanged();
    return handled;
}

bool CMEE_RecipientField::moveOverObjectKey(QKeyEvent* event, QTextCursor& cursor) const
{
    for (const Movement& movement : kMovements) {
        if (!event->matches(movement.key))
            continue;
        // The move is tried on a copy. If it does not land in an object, the caller's cursor is
        // unchanged and the key is left to others.
        QTextCursor moved = cursor;
        if (movement.mode == QTextCursor::MoveAnchor)
            moved.clearSelection();
        moved.movePosition(movement.operation, movement.mode);
        const int number = GetRecipientAt(moved);
        if (number == 0)
            return false;
        if (movement.forward)
            SkipForward(moved, number, movement.mode);
        else
            SkipBackward(moved, number, movement.mode);
        cursor = moved;
        return true;
    }
    return false;
}

bool CMEE_RecipientField::proposalKey(QKeyEvent* event)
{
    if (!mp_proposals->isVisible())
        return false;

    for (const auto& [key, step] : kProposalSteps) {
        if (event->matches(key)) {
            mp_proposals->MoveCurrent(step);
            event->accept();
            return true;
        }
    }
    // Tab takes the proposal as Return does and then also asks for the next field.
    if (event->key() == Qt::Key_Tab || isReturn(event)) {
        if (mp_proposals->ChooseCurrent(false)) {
            event->accept();
            if (event->key() == Qt::Key_Tab)
                emit ForwardtabPressed();
            return true;
        }
    } else if (event->text() == QString(m_separator) && mp_proposals->ChooseCurrent(true)) {
        event->accept();
        return true;
    }
    return false;
}

void CMEE_RecipientField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Backtab) {
        event->accept();
        emit BacktabPressed();
        return;
    }
    if (event->key() == Qt::Key_Tab && !mp_proposals->isVisible()) {
        event->accept();
        emit ForwardtabPressed();
        return;
    }

    QTextCursor cursor = textCursor();
    const bool handled = removeObjectKey(event, cursor) || moveOverObjectKey(event, cursor);
    if (handled)
        setTextCursor(cursor);

    if (hidesProposals(event))
        mp_proposals->HideProposals();
    if (proposalKey(event))
        return;
    // Return stops here, so it adds no line break to the text. A handled key must not reach
    // QTextEdit either, which would carry it out a second time.
    if (isReturn(event) || handled) {
        event->accept();
        return;
    }

    if (textCursor().hasSelection() && event->modifiers() == Qt::NoModifier) {
        event->accept();
        emit RecipientsChanged();
        QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QTextEdit::keyPressEvent(&backspace);
        QTextEdit::keyPressEvent(event);
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void CMEE_RecipientField::mousePressEvent(QMouseEvent* event)
{
    QTextCursor cursor = cursorForPosition(event->position().toPoint());
    // A press on a name selects all of it. The base class is not called, since it would put the
    // cursor inside the name and drop the selection.
    if (const int number = GetRecipientAt(cursor)) {
        SelectRecipient(cursor, number);
        setTextCursor(cursor);
        event->accept();
        return;
    }
    QTextEdit::mousePressEvent(event);
}

void CMEE_RecipientField::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTextEdit::mouseDoubleClickEvent(event);
}

bool CMEE_RecipientField::event(QEvent* event)
{
    // The tip is worked out when it is asked for and set before QTextEdit handles the event. It
    // shows the number behind a contact's name; elsewhere an empty tip clears the previous one.
    if (event->type() == QEvent::ToolTip && mp_message) {
        const QPoint position = viewport()->mapFrom(this, static_cast<QHelpEvent*>(event)->pos());
        const int number = GetRecipientAt(cursorForPosition(position));
        const QList<CContactInfo> recipients =
            isBound() ? mp_message->GetRecipients(m_kind) : QList<CContactInfo>();
        QString tip;
        if (number > 0 && number - 1 < recipients.size() && recipients.at(number - 1).GetContact())
            tip = recipients.at(number - 1).GetNumber();
        // An address from outside shows as it is, never as markup.
        setToolTip(Qt::mightBeRichText(tip) ? Qt::convertFromPlainText(tip) : tip);
    }
    return QTextEdit::event(event);
}

void CMEE_RecipientField::contextMenuEvent(QContextMenuEvent* event)
{
    QTextCursor cursor = cursorForPosition(event->pos());
    const int number = GetRecipientAt(cursor);
    if (number == 0 || !mp_message) {
        QTextEdit::contextMenuEvent(event);
        return;
    }
    SelectRecipient(cursor, number);
    setTextCursor(cursor);
    event->accept();
    offerNumbers(number, event->globalPos());
}

void CMEE_RecipientField::offerNumbers(int number, const QPoint& globalPos)
{
    if (!isBound())
        return;
    const QList<CContactInfo> recipients = mp_message->GetRecipients(m_kind);
    if (number - 1 >= recipients.size() || !recipients.at(number - 1).GetContact())
        return;

    const CContactInfo& recipient = recipients.at(number - 1);
    // The contact may be destroyed while the popup waits for a choice; the pointer is null then
    // and the choice is dropped.
    const QPointer<CContact> contact(recipient.GetContact());
    const ERecipientMode mode =
        mp_message->GetType() == AMessage::KindMultimedia ? ERecipientAll : ERecipientNumbers;
    CSelectNumberPopup popup(this);
    const QString address =
        popup.SelectNumber(contact, globalPos, mode, recipient.GetNumber(), true, {});
    if (!contact)
        return;

    // Clearing removes only the text; the entry leaves the message's list when the text is next
    // read.
    if (popup.ClearSelected()) {
        QTextCursor cursor = textCursor();
        SelectRecipient(cursor, number);
        cursor.removeSelectedText();
        emit RecipientsChanged();
    } else if (!address.isEmpty()) {
        // A new number goes straight into the message's entry, and the text keeps its object.
        mp_message->SetRecipientNumber(m_kind, address, number - 1);
        emit RecipientsChanged();
    }
}

void CMEE_RecipientField::focusOutEvent(QFocusEvent* event)
{
    // When the focus moves to the list itself, hiding it would take away the choice the user is
    // about to make.
    if (!mp_proposals->hasFocus())
        mp_proposals->HideProposals();
    QTextEdit::focusOutEvent(event);
}

void CMEE_RecipientField::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    // A new width changes the line breaks and with them the height needed.
    if (isVisible())
        Refresh_Height();
}
