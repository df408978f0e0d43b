/*
 * Lays out messages one after another in a single text document and shows or prints it through a
 * preview dialog. One cursor is shared by the whole build: each step writes where the previous one
 * left it or moves it first, so the order of the insertions matters. Messages are added first,
 * BuildDocument then fills the document, and previewing or printing comes last, because those two
 * use the document as it stands. Slides of multimedia messages are tables nested in a table,
 * arranged by the message's layout number.
 */
#include "tessaly/actions/printdocument.h"

#include "corbane/printing/printpreviewdialog.h"
#include "styleapi/corvix.h"
#include "tessaly/model/messages/amessage.h"
#include "tessaly/model/messages/messagesbc.h"
#include "tessaly/model/messages/messagesms.h"
#include "tessaly/model/mms/attachmentfile_image.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/mms/messageslide.h"
#include "tessaly/model/utils/texts.h"

#include <QApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace {

using tessaly::labelText;

// The row constants belong together: the four common fields fill rows 0 to 3, so the subject goes
// to row 4 and a multimedia header needs five rows. A new common field means changing all three
// and the fields array in SetMessageToDocument.
constexpr int kTextRows = 4;
constexpr int kMultimediaRows = 5;
constexpr int kSubjectRow = 4;

/// A character format in the theme's font for the hint, or `fallback` without one.
QTextCharFormat themedFormat(QStyle::StyleHint hint, const QTextCharFormat& fallback)
{
    // A font from the theme replaces the font settings of the fallback, so the bold weight set in
    // labelFormat matters when the theme has none.
    QTextCharFormat format = fallback;
    if (auto font = corvix::themeFont(*QApplication::style(), hint))
        format.setFont(*font);
    return format;
}

QTextCharFormat labelFormat()
{
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    return themedFormat(corvix::SH_BoldFont, bold);
}

QTextCharFormat valueFormat()
{
    return themedFormat(corvix::SH_PlainFont, QTextCharFormat());
}

QTextTableFormat borderless()
{
    QTextTableFormat format;
    format.setBorder(0);
    return format;
}

// Moves the caller's cursor, which ends up behind the inserted text. SetMessageToDocument
// continues from that position.
void fillCell(QTextTable* table, QTextCursor& cursor, int row, int column, const QString& text,
              const QTextCharFormat& format)
{
    cursor = table->cellAt(row, column).firstCursorPosition();
    cursor.insertText(text, format);
}

/// Where a slide's text and image stand in its 2 × 2 table, by the message's layout.
struct SlideCells
{
    int textRow;
    int textColumn;
    int imageRow;
    int imageColumn;
};

constexpr SlideCells kTextBelow{1, 0, 0, 0};
constexpr SlideCells kLayoutCells[] = {
    kTextBelow,   // 0: a layout of the presentation's own, printed as the standard one
    {0, 0, 1, 0}, // 1: text above the image
    kTextBelow,   // 2: text below
    {0, 0, 0, 1}, // 3: text left
    {0, 1, 0, 0}, // 4: text right
};

const SlideCells& cellsOf(int layout)
{
    // Layouts 1 to 4 use their own entry; 0, a negative number or 5 and above give the standard
    // layout, so the array is not read outside its bounds.
    return layout > 0 && layout < int(std::size(kLayoutCells)) ? kLayoutCells[layout] : kTextBelow;
}

/// A table across the whole width of the page, so that a text such as an address is broken only
/// where the page itself is too narrow for it.
QTextTableFormat fullWidth(QTextTableFormat format)
{
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    return format;
}

/// A slide's table: text and image side by side share the width, one above the other take it all.
QTextTableFormat slideFormat(const SlideCells& cells)
{
    QTextTableFormat format = fullWidth(borderless());
    // Different columns mean side by side. Layout 3 has its text in column 0 and its image in
    // column 1, giving 50 percent each. Layout 1 has both in column 0, which gets 100 percent
    // while the unused second column shrinks to nothing.
    const bool sideBySide = cells.textColumn != cells.imageColumn;
    const QTextLength half(QTextLength::PercentageLength, 50);
    format.setColumnWidthConstraints(
        sideBySide ? QList<QTextLength>{half, half}
                   : QList<QTextLength>{QTextLength(QTextLength::PercentageLength, 100),
                                        QTextLength(QTextLength::FixedLength, 0)});
    return format;
}

} // namespace

CPrintDocument::CPrintDocument()
    : mp_document(std::make_unique<QTextDocument>())
    , mp_cursor(std::make_unique<QTextCursor>(mp_document.get()))
{}

// Defined here because the header merely declares QTextDocument and QTextCursor, and unique_ptr
// needs the full types to delete them.
CPrintDocument::~CPrintDocument() = default;

void CPrintDocument::AddMessages(const QList<AMessage*>& messages)
{
    for (AMessage* message : messages)
        AddMessage(message);
}

void CPrintDocument::AddMessage(AMessage* message)
{
    if (message)
        m_messages.append(message);
}

// Empties the document but keeps the list of messages, which lets BuildDocument call it and still
// have something to lay out.
void CPrintDocument::Clear()
{
    mp_cursor->select(QTextCursor::Document);
    mp_cursor->removeSelectedText();
    mp_cursor->movePosition(QTextCursor::Start);
}

bool CPrintDocument::BuildDocument()
{
    if (m_messages.isEmpty())
        return false;
    // Starting from an empty document means a second build replaces the first instead of adding to
    // it. If a message fails, the ones before it remain in the document although the result is
    // false.
    Clear();
    for (qsizetype index = 0; index < m_messages.size(); ++index)
        if (!SetMessageToDocument(m_messages.at(index), index == m_messages.size() - 1))
            return false;
    return true;
}

// Does not build anything itself: without an earlier BuildDocument the preview is blank. True
// means that the dialog was shown, whatever the user chose in it.
bool CPrintDocument::ShowPreview(QWidget* parent)
{
    if (m_messages.isEmpty())
        return false;
    CPrintPreviewDialog dialog(mp_document.get(), parent, false);
    dialog.exec();
    return true;
}

bool CPrintDocument::PrintDocument(QWidget* parent)
{
    if (m_messages.isEmpty())
        return false;
    CPrintPreviewDialog dialog(mp_document.get(), parent, false);
    dialog.print();
    return true;
}

bool CPrintDocument::AddSenderPicture(AMessage* message)
{
    if (!message)
        return false;
    const QPixmap picture = message->GetSenderThumbnail();
    if (picture.isNull())
        return false;
    // The image is registered under the message's id and inserted by the same name, which is how
    // the document finds it. Different names would leave the picture unresolved.
    const QString name = message->GetUuid().toString();
    mp_document->addResource(QTextDocument::ImageResource, QUrl(name), picture.toImage());
    mp_cursor->insertImage(name);
    return true;
}

bool CPrintDocument::SetMessageToDocument(AMessage* message, bool isLast)
{
    if (!message)
        return false;
    // The previous message may have left the cursor inside one of its tables, so writing resumes
    // at the end of the document.
    mp_cursor->movePosition(QTextCursor::End);

    const QTextTableFormat tableFormat = borderless();
    const QTextCharFormat labels = labelFormat();
    const QTextCharFormat values = valueFormat();
    const int type = message->GetType();
    const int columns = AddSenderPicture(message) ? 3 : 2;
    const int rows = type == AMessage::KindMultimedia ? kMultimediaRows : kTextRows;

    QTextTable* header = mp_cursor->insertTable(rows, columns, tableFormat);
    if (columns == 3)
        header->mergeCells(0, 0, rows, 1);
    // Labels and values take the last two columns: 1 and 2 of three, or 0 and 1 of two.
    const int labelColumn = columns - 2;
    const int valueColumn = columns - 1;
    const std::pair<const char*, QString> fields[] = {
        {"From:", message->GetSenderName()},
        {"Sent:", message->GetDateTimeString()},
        {"To:", message->GetRecipientsString(AMessage::ListTo)},
        {"Cc:", message->GetRecipientsString(AMessage::ListCc)},
    };
    for (int row = 0; row < kTextRows; ++row) {
        fillCell(header, *mp_cursor, row, labelColumn, labelText(fields[row].first), labels);
        fillCell(header, *mp_cursor, row, valueColumn, fields[row].second, values);
    }
    // The cursor stands behind the Cc value in row 3. That is the last row for text messages and
    // cards, but a multimedia header has one more, so that case positions the cursor again.
    mp_cursor->movePosition(QTextCursor::Down);

    switch (type) {
    case AMessage::KindText: {
        // The type number and the real class must agree. If they do not, the cast gives null and
        // the whole build fails.
        auto* text = qobject_cast<CMessageSMS*>(message);
        if (!text)
            return false;
        QTextTable* body = mp_cursor->insertTable(1, 1, fullWidth(tableFormat));
        fillCell(body, *mp_cursor, 0, 0, text->GetText(), values);
        break;
    }
    case AMessage::KindBusinessCard: {
        auto* card = qobject_cast<CMessageSBC*>(message);
        if (!card)
            return false;
        mp_cursor->insertBlock();
        card->InsertIntoCursor(*mp_cursor, QTextCharFormat(values));
        break;
    }
    case AMessage::KindMultimedia: {
        auto* multimedia = qobject_cast<CMessageMMS*>(message);
        if (!multimedia)
            return false;
        fillCell(header, *mp_cursor, kSubjectRow, labelColumn, labelText("Subject:"), labels);
        fillCell(header, *mp_cursor, kSubjectRow, valueColumn, multimedia->GetSubject(), values);
        // Below the header, not inside its last cell, where the slides had its column's width.
        mp_cursor->movePosition(QTextCursor::End);
        if (!SetMMSSlidesToDocument(multimedia, tableFormat))
            return false;
        break;
    }
    // Other types are printed with their header alone and still count as laid out.
    default:
        break;
    }

    QTextTableFormat pageEnd = borderless();
    mp_cursor->movePosition(QTextCursor::End);
    // An empty one-cell table carries the page break. The last message gets none, so no blank page
    // follows it.
    if (!isLast) {
        pageEnd.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
        mp_cursor->insertTable(1, 1, pageEnd);
    }
    return true;
}

bool CPrintDocument::SetMMSSlidesToDocument(CMessageMMS* message, QTextTableFormat tableFormat)
{
    if (!message)
        return false;
    // Noted before parsing, so that the end of the method clears the content just for a message
    // that came in without it and leaves an already loaded one untouched.
    const bool wasLoaded = message->IsContentLoaded();
    if (!message->IsSmilParsed() && !message->ParseSmil())
        return false;

    const QTextCharFormat slideText = valueFormat();
    const int count = message->GetSlideCount();
    // Qt creates no table for zero rows, so a message without slides gets one empty row. The
    // layout is read once and applied to each slide.
    QTextTable* slides = mp_cursor->insertTable(std::max(count, 1), 1, fullWidth(tableFormat));
    const SlideCells& cells = cellsOf(message->GetLayout());
    for (int index = 0; index < count; ++index) {
        const CMessageSlide* slide = message->GetSlide(index);
        *mp_cursor = slides->cellAt(index, 0).firstCursorPosition();
        QTextTable* table = mp_cursor->insertTable(2, 2, slideFormat(cells));
        fillCell(table, *mp_cursor, cells.textRow, cells.textColumn, slide->GetText(), slideText);
        *mp_cursor = table->cellAt(cells.imageRow, cells.imageColumn).firstCursorPosition();
        // The file path serves as the resource name and the preview picture as its content. A
        // slide without an image leaves its cell empty.
        if (const CAttachmentFile_Image* image = slide->GetImage()) {
            const QString name = image->GetFilePath();
            mp_document->addResource(QTextDocument::ImageResource, QUrl(name),
                                     image->GetPreviewPixmap().toImage());
            mp_cursor->insertImage(name);
        }
    }
    if (!wasLoaded)
        message->ClearContent();
    return true;
}
