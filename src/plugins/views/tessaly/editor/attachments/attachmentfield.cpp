/*
 * Shows a message's business cards as numbered tokens in a text edit and keeps the cursor on whole
 * tokens. `Refresh` writes the number into the character format of each token, and the mouse and
 * key handlers read it back to find the token's bounds or its attachment. Number 0 means plain
 * text, such as the space between two tokens. Removal leaves as a signal, and the display changes
 * when `Refresh` is called again. The height follows the text through `AdjustHeight` and the size
 * hint.
 */
#include "tessaly/editor/attachments/attachmentfield.h"

#include "corbane/recipients/textobjects.h"
#include "styleapi/corvix.h"
#include "tessaly/model/mms/attachmentfile.h"
#include "tessaly/model/mms/messagemms.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>

namespace {

constexpr char kContactIcon[] = ":/{DCFE9F94-57A7-47a3-BF32-055264C02DBE}/Resource/contact.png";
// Replaces the spaces inside a name, so that a line is not broken there.
constexpr QChar kNoBreakSpace = QChar(0x00A0);
constexpr int kMaximumLines = 3;

} // namespace

CMEE_AttachmentField::CMEE_AttachmentField(QWidget* parent)
    : QTextEdit(parent)
{
    setProperty(corvix::kThemeRole, "messageEditor.textEdit.recipient");
    setFrameShape(QFrame::StyledPanel);
    // With a fixed vertical policy the layout takes the height from `sizeHint`, which
    // `AdjustHeight` updates.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAcceptRichText(false);
    mp_document = new QTextDocument(this);
    setDocument(mp_document);
    AdjustHeight();
}

void CMEE_AttachmentField::SetMessage(AMessage* ap_message)
{
    mp_message = ap_message;
    if (mp_message)
        Refresh();
}

QList<AAttachmentFile*> CMEE_AttachmentField::otherAttachments() const
{
    // A message that is not multimedia, or none, gives an empty list, so callers need no check of
    // their own.
    const auto* multimedia = qobject_cast<const CMessageMMS*>(mp_message);
    return multimedia ? multimedia->GetAttachments(CMessageMMS::kCardsAndOthers)
                      : QList<AAttachmentFile*>();
}

void CMEE_AttachmentField::Refresh()
{
    if (!mp_message || !mp_document)
        return;
    mp_document->clear();
    QTextCursor cursor = textCursor();
    const QTextCharFormat plain;

    const QList<AAttachmentFile*> attachments = otherAttachments();
    for (int index = 0; index < attachments.size(); ++index) {
        const AAttachmentFile* file = attachments.at(index);
        // Skipped entries still count, so a token's number is its place in the whole list plus
        // one. With a file followed by two cards, the cards get 2 and 3, and
        // `RemoveAttachmentAt(2)` finds the first card at index 1.
        if (!file || file->GetKind() != AAttachmentFile::KindBusinessCard)
            continue;
        if (index > 0)
            cursor.insertText(QStringLiteral(" "), plain);
        const QTextCharFormat text = corbane::textObjectFormat(index + 1);
        QTextImageFormat image;
        image.setName(kContactIcon);
        // The icon carries the same number as the name, so both belong to one token.
        image.merge(corbane::textObjectFormat(index + 1));
        cursor.insertImage(image);
        QString name = file->GetFilePath();
        name.replace(u' ', kNoBreakSpace);
        cursor.insertText(name, text);
    }

    setTextCursor(cursor);
    // Switching undo off empties its stack, so the user cannot undo the filling of the field.
    mp_document->setUndoRedoEnabled(false);
    mp_document->setUndoRedoEnabled(true);
    AdjustHeight();
}

void CMEE_AttachmentField::AdjustHeight()
{
    if (!mp_document)
        return;
    const corbane::FittedHeight fitted = corbane::fittedHeight(*this, *mp_document, kMaximumLines);
    if (fitted.overflows) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    } else {
        // Until the layout has given the field its new height, the text may be taller than the
        // field; the scroll bar is then allowed.
        const bool cut = height() < mp_document->size().toSize().height();
        setVerticalScrollBarPolicy(cut ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }
    const QSize hint(-1, fitted.height);
    // A resize calls this method again. Asking for a new layout only when the hint has changed
    // keeps the two from triggering each other without end.
    if (hint != m_sizeHint) {
        m_sizeHint = hint;
        updateGeometry();
    }
}

QSize CMEE_AttachmentField::sizeHint() const
{
    return minimumSizeHint();
}

QSize CMEE_AttachmentField::minimumSizeHint() const
{
    return m_sizeHint;
}

void CMEE_AttachmentField::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    // A new width wraps the text differently, so the height is worked out again.
    if (isVisible())
        AdjustHeight();
}

int CMEE_AttachmentField::GetAttachmentIndex(const QTextCursor& cursor) const
{
    // Qt reports the format of the character before the cursor, or of the one after it at the
    // start of a block that is not empty. A cursor just before a later token therefore reads the
    // space and gives 0.
    return corbane::textObjectNumber(cursor.charFormat());
}

// Selects the token at the cursor, or nothing on plain text. With a first token at positions 0 to
// 4, a space, and a second token from 5 to 9, a cursor at 7 walks back to 5, where it reads the
// space, and then selects forward to 9.
void CMEE_AttachmentField::SelectAttachment(QTextCursor& cursor) const
{
    cursor.clearSelection();
    if (GetAttachmentIndex(cursor) == 0)
        return;
    MoveToAttachmentStart(cursor, QTextCursor::MoveAnchor);
    MoveToAttachmentEnd(cursor, QTextCursor::KeepAnchor);
}

void CMEE_AttachmentField::MoveToAttachmentStart(QTextCursor& cursor,
                                                 QTextCursor::MoveMode mode) const
{
    if (GetAttachmentIndex(cursor) == 0)
        return;
    while (!cursor.atStart()) {
        cursor.movePosition(QTextCursor::PreviousCharacter, mode);
        if (GetAttachmentIndex(cursor) == 0)
            break;
    }
}

void CMEE_AttachmentField::MoveToAttachmentEnd(QTextCursor& cursor,
                                               QTextCursor::MoveMode mode) const
{
    // There is no check for 0 at the start, unlike in `MoveToAttachmentStart`: a cursor placed
    // before a later token reads 0 there, and the walk has to begin all the same.
    while (!cursor.atEnd()) {
        cursor.movePosition(QTextCursor::NextCharacter, mode);
        if (GetAttachmentIndex(cursor) == 0) {
            // The 0 is seen only after the space has been passed, so one step back returns to the
            // token's end.
            cursor.movePosition(QTextCursor::PreviousCharacter, mode);
            return;
        }
    }
}

void CMEE_AttachmentField::MovePastAttachmentRight(QTextCursor& cursor,
                                                   QTextCursor::MoveMode mode) const
{
    // The walk stops just inside the next token, past its icon, and `SelectAttachment` then widens
    // that to the whole token. From the last token it runs to the end of the text, so the last
    // token is selected again.
    const int start = GetAttachmentIndex(cursor);
    while (!cursor.atEnd()) {
        cursor.movePosition(QTextCursor::NextCharacter, mode);
        const int number = GetAttachmentIndex(cursor);
        if (number != 0 && number != start)
            return;
    }
}

void CMEE_AttachmentField::MovePastAttachmentLeft(QTextCursor& cursor,
                                                  QTextCursor::MoveMode mode) const
{
    // Walking left stops at the end of the previous token. From the first token it reaches
    // position 0, which still reads as that token.
    const int start = GetAttachmentIndex(cursor);
    while (!cursor.atStart()) {
        cursor.movePosition(QTextCursor::PreviousCharacter, mode);
        const int number = GetAttachmentIndex(cursor);
        if (number != 0 && number != start)
            return;
    }
}

void CMEE_AttachmentField::RemoveAttachmentAt(int number)
{
    const QList<AAttachmentFile*> attachments = otherAttachments();
    // Numbers start at 1, and the list is fetched anew, so a number beyond its present end is
    // ignored.
    if (number > 0 && number <= attachments.size())
        emit RemoveAttachment(attachments.at(number - 1));
}

void CMEE_AttachmentField::RemoveAllAttachments()
{
    // The loop runs over a list of its own, so a receiver may take attachments out of the message
    // meanwhile.
    for (AAttachmentFile* attachment : otherAttachments())
        emit RemoveAttachment(attachment);
}

void CMEE_AttachmentField::mousePressEvent(QMouseEvent* event)
{
    QTextCursor cursor = cursorForPosition(event->position().toPoint());
    // A press on plain text leaves the present selection alone. The base class is not called, so
    // the mouse cannot put the cursor inside a token.
    if (GetAttachmentIndex(cursor) != 0) {
        SelectAttachment(cursor);
        setTextCursor(cursor);
    }
    event->accept();
}

void CMEE_AttachmentField::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Swallowed, as the base class would select a single word of a token.
    event->accept();
}

void CMEE_AttachmentField::contextMenuEvent(QContextMenuEvent* event)
{
    QTextCursor cursor = cursorForPosition(event->pos());
    const int number = GetAttachmentIndex(cursor);
    if (!mp_message || number == 0)
        return;
    SelectAttachment(cursor);
    setTextCursor(cursor);
    event->accept();

    QMenu menu(this);
    QAction* remove =
        menu.addAction(QCoreApplication::translate("Menu text", "&Delete", "Menu text: &Delete"));
    remove->setShortcut(QKeySequence::Delete);
    // `exec` returns null when the menu is dismissed, which differs from `remove`, so nothing is
    // deleted then.
    if (menu.exec(event->globalPos()) == remove)
        RemoveAttachmentAt(number);
}

bool CMEE_AttachmentField::moveOrRemove(QKeyEvent* event, QTextCursor& cursor)
{
    constexpr auto move = QTextCursor::MoveAnchor;
    if (event->matches(QKeySequence::Delete) || event->matches(QKeySequence::DeleteStartOfWord)
        || event->matches(QKeySequence::DeleteEndOfWord)) {
        // In an empty field the selected text and the block's text are both empty and would match;
        // `hasSelection` rules that out.
        if (cursor.selectedText() == mp_document->firstBlock().text() && cursor.hasSelection())
            RemoveAllAttachments();
        const int number = GetAttachmentIndex(cursor);
        if (number == 0)
            return false;
        RemoveAttachmentAt(number);
        return true;
    }
    if (event->matches(QKeySequence::MoveToNextChar)
        || event->matches(QKeySequence::MoveToNextWord))
        MovePastAttachmentRight(cursor, move);
    else if (event->matches(QKeySequence::MoveToPreviousChar)
             || event->matches(QKeySequence::MoveToPreviousWord))
        MovePastAttachmentLeft(cursor, move);
    else if (event->matches(QKeySequence::MoveToNextLine)) {
        cursor.movePosition(QTextCursor::Down, move);
        // The line move may land on plain text; the walk then goes on to the next token in the
        // same direction.
        if (GetAttachmentIndex(cursor) == 0)
            MovePastAttachmentRight(cursor, move);
    } else if (event->matches(QKeySequence::MoveToPreviousLine)) {
        cursor.movePosition(QTextCursor::Up, move);
        if (GetAttachmentIndex(cursor) == 0)
            MovePastAttachmentLeft(cursor, move);
    } else if (event->matches(QKeySequence::MoveToStartOfLine))
        cursor.movePosition(QTextCursor::StartOfLine, move);
    else if (event->matches(QKeySequence::MoveToEndOfLine))
        cursor.movePosition(QTextCursor::EndOfLine, move);
    else if (event->matches(QKeySequence::MoveToStartOfDocument))
        cursor.movePosition(QTextCursor::Start, move);
    else if (event->matches(QKeySequence::MoveToEndOfDocument))
        cursor.movePosition(QTextCursor::End, move);
    else
        return false;
    // Whatever the move was, the token it ended on is selected as a whole.
    SelectAttachment(cursor);
    return true;
}

void CMEE_AttachmentField::keyPressEvent(QKeyEvent* event)
{
    QTextCursor cursor = textCursor();
    bool handled = moveOrRemove(event, cursor);
    if (event->key() == Qt::Key_Return) {
        emit EnterKeyPressed();
        // Return counts as handled, so the text edit does not insert a line break.
        handled = true;
    }
    if (!handled) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    // `textCursor` returned a copy, so the move takes effect only when it is set back.
    setTextCursor(cursor);
    event->accept();
}
