/*
 * Paints the box of one calendar entry and turns keys, clicks and focus changes into signals that
 * carry the entry. Painting has two steps: firstLine places the icons, time and subject for the
 * current display mode, then paintOneLine or paintBoxLayout draws them. subjectRect and bodyLines
 * run the same layout code without painting, so their answers match the picture as long as the
 * same font is passed. Layout positions are measured from the box's top-left corner.
 */
#include "almery/views/eventitem.h"

#include "almery/views/calendarstyle.h"
#include "almery/views/cellitem.h"
#include "corbane/services/systemdatetime.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTextLayout>

namespace {

constexpr int kEntryKind = 3;
constexpr int kIconTopMargin = 2;
constexpr qreal kCornerRadius = 3.0;
constexpr int kIconGap = 2;
constexpr qreal kBoxHeaderIndent = 4;
constexpr int kKeptSubjectCharacters = 3;
const QChar kEllipsis(0x2026);

// The carriage return and line feed pair goes first, so that it becomes one space and leaves no
// stray carriage return behind.
QString oneLine(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\n', u' ');
    return text;
}

QColor transparent(QColor colour)
{
    colour.setAlpha(0);
    return colour;
}

QFont bold(QFont font)
{
    font.setBold(true);
    return font;
}

// The order matters: iconsLeavingRoom drops from the end, so the alarm icon is given up first and
// the category icon last.
QList<QPixmap> iconsOf(const CDefaultCalendarItem& entry)
{
    QList<QPixmap> icons;
    icons.append(almery::categoryPixmap(entry.category()));
    if (entry.isRecurring())
        icons.append(almery::repeatPixmap());
    if (entry.hasAlarm())
        icons.append(almery::alarmPixmap());
    // A null pixmap has no width but would still cost a kIconGap in the row.
    icons.removeIf([](const QPixmap& icon) { return icon.isNull(); });
    return icons;
}

/// The width of the start of a subject that stays readable however narrow its box: its first
/// few characters and an ellipsis, or all of it when it is that short.
int keptSubjectWidth(const QString& subject, const QFontMetrics& boldMetrics)
{
    if (subject.size() <= kKeptSubjectCharacters)
        return boldMetrics.horizontalAdvance(subject);
    return boldMetrics.horizontalAdvance(subject.left(kKeptSubjectCharacters) + kEllipsis);
}

/// Gives up icons, the last first, while the rest would leave the subject less than `kept` of
/// the `shared` width.
QList<QPixmap> iconsLeavingRoom(QList<QPixmap> icons, qreal shared, int kept)
{
    const auto iconsWidth = [&icons] {
        int width = 0;
        for (const QPixmap& icon : icons)
            width += icon.width() + kIconGap;
        return width;
    };
    // With 60 shared, 30 kept and three icons 16 wide, the icons take 54, then 36, then 18; two
    // are dropped before enough is left, 42, for the subject. The loop also ends when no icon
    // remains, however narrow the box is.
    while (!icons.isEmpty() && shared - iconsWidth() < kept)
        icons.removeLast();
    return icons;
}

struct IconRow
{
    QList<std::pair<QPointF, QPixmap>> icons;
    int offset = 0;
};

/// Places the icons in `line` from the offset 0 on; an icon that does not fit is left out and
/// the next is tried at the same offset.
IconRow placeIcons(const QList<QPixmap>& icons, const QRectF& line, bool fromRight)
{
    IconRow row;
    for (const QPixmap& icon : icons) {
        const int y = (int(line.height()) - icon.height() - kIconTopMargin) / 2 + kIconTopMargin;
        // From the right, the line's width serves as the right edge. The header from boxLayout
        // starts at 4 yet is as wide as the box, so measuring from its own right side would push
        // icons 4 pixels out of the box.
        const qreal left =
            fromRight ? line.width() - row.offset - icon.width() : line.left() + row.offset;
        const bool fits = fromRight ? line.left() <= left : left + icon.width() <= line.width();
        if (!fits)
            continue;
        row.icons.append({QPointF(left, line.top() + y), icon});
        row.offset += icon.width() + kIconGap;
    }
    return row;
}

/// Wraps `text` anywhere, as a box with word wrap and wrap anywhere does, into the lines
/// that fit whole in `area`. When text is left out, the last line shown ends with an ellipsis.
QList<CEventItem::BodyLine> wrappedLines(const QString& text, const QFont& font, const QRectF& area)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    QTextLayout layout(text, font);
    layout.setTextOption(option);
    // A negative leading would pull the lines into each other, so it counts as none.
    const qreal leading = qMax(QFontMetricsF(font).leading(), 0.0);

    QList<CEventItem::BodyLine> lines;
    int shownEnd = 0;
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(area.width());
        // The line that does not fit has been created but is not kept, so shownEnd still marks the
        // end of the text on show.
        if (y + leading + line.height() > area.height())
            break;
        y += leading;
        lines.append({QRectF(area.left(), area.top() + y, area.width(), line.height()),
                      text.mid(line.textStart(), line.textLength())});
        y += line.height();
        shownEnd = line.textStart() + line.textLength();
    }
    layout.endLayout();

    if (!lines.isEmpty() && !text.mid(shownEnd).trimmed().isEmpty()) {
        CEventItem::BodyLine& last = lines.last();
        // Starts again at the first character of the last line, so that the text given to
        // elidedText runs on past what the line holds. With two lines of 10 characters shown,
        // shownEnd is 20 and the rest begins at 10.
        const QString rest = text.mid(shownEnd - last.text.size());
        last.text = QFontMetrics(font).elidedText(rest, Qt::ElideRight, int(area.width()));
    }
    return lines;
}

} // namespace

/// The first line of a box: its icons, in the one-line layout its start time, and its subject.
struct CEventItem::FirstLine
{
    IconRow icons;
    int height = 0;
    QString time;
    QRectF timeRect;
    /// Empty when the subject has no room.
    QRectF subjectRect;
};

CEventItem::CEventItem(const QRectF& rect, QGraphicsItem* parent)
    : CGenericItem(rect, parent)
    , m_cells(std::make_unique<QList<CCellItem*>>())
{
    // The scheme of kind 3 leaves both flags alone, so they have to be set here.
    setFlag(ItemIsSelectable);
    setFlag(ItemIsFocusable);
    setKind(kEntryKind);
}

CEventItem::~CEventItem() = default;

void CEventItem::setSizeFactors(double widthFactor, double heightFactor)
{
    m_widthFactor = widthFactor;
    m_heightFactor = heightFactor;
}

void CEventItem::setRect(const QRectF& rect)
{
    // The base is named because an unqualified call would come back to this method without end.
    QGraphicsRectItem::setRect(rect);
}

QString CEventItem::typeName() const
{
    // focusInEvent looks for this exact text to tell entries from other items.
    return QStringLiteral("event");
}

void CEventItem::doItemActivated()
{
    emit Sig_ItemActivated(m_entry);
}

// The box is drawn in item coordinates; what follows the translation uses the coordinates of the
// layout, with 0, 0 at the box's corner. The final restore also takes back the bold font that
// paintOneLine leaves set.
void CEventItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    paintBox(painter);
    const FirstLine line = firstLine(painter->font());
    painter->save();
    painter->translate(rect().topLeft());
    for (const auto& [position, icon] : line.icons.icons)
        painter->drawPixmap(position, icon);
    painter->setPen(textColor);
    if (m_displayMode == OneLine)
        paintOneLine(painter, line);
    else
        paintBoxLayout(painter, line);
    painter->restore();
}

QRectF CEventItem::subjectRect(const QFont& font) const
{
    return firstLine(font).subjectRect;
}

// Without the gradient flag an unselected box gets fully transparent colours, so what lies behind
// it shows through; a selected one is filled either way. The border is drawn only for rounded
// boxes, since fillRect does not use the pen.
void CEventItem::paintBox(QPainter* painter)
{
    const QPointF top = rect().topLeft();
    const QPointF bottom = rect().bottomLeft();
    if (isSelected()) {
        painter->setBrush(
            gradientBrush(selectedBackgroundColor, selectedBackgroundColor2, top, bottom));
        painter->setPen(selectedBorderColor);
    } else {
        const QColor first = m_gradient ? backgroundColor : transparent(backgroundColor);
        const QColor second = m_gradient ? backgroundColor2 : transparent(backgroundColor2);
        painter->setBrush(gradientBrush(first, second, top, bottom));
        painter->setPen(borderColor);
    }
    if (m_rounded)
        painter->drawRoundedRect(rect(), kCornerRadius, kCornerRadius);
    else
        painter->fillRect(rect(), painter->brush());
}

int CEventItem::lineHeight() const
{
    const qreal height = rect().height();
    return height < labelHeight() ? int(height) : labelHeight();
}

CEventItem::FirstLine CEventItem::firstLine(const QFont& font) const
{
    return m_displayMode == OneLine ? oneLineLayout(font) : boxLayout(font);
}

// In a left-to-right layout the time and subject run from the left and the icons stand at the
// right. For a box 120 wide, a time of 30 and one icon of 16, the icon row takes 18 and leaves
// 100; the time uses 30 + 4, and the subject gets 66 from x 34.
CEventItem::FirstLine CEventItem::oneLineLayout(const QFont& font) const
{
    const bool rightToLeft = QApplication::isRightToLeft();
    const QRectF box(QPointF(0, 0), rect().size());
    const QFontMetrics metrics(font);
    const QString time = m_entry.isAllDay() ? QString()
                                            : m_entry.startDateTime().time().toString(
                                                CSystemDateTime::Instance()->getTimeFormat(false));
    const int timeWidth = metrics.horizontalAdvance(time);
    const int kept = keptSubjectWidth(oneLine(m_entry.subject()), QFontMetrics(bold(font)));

    FirstLine line;
    line.height = lineHeight();
    const qreal shared = box.width() - 2 - (timeWidth + 4);
    line.icons = placeIcons(iconsLeavingRoom(iconsOf(m_entry), shared, kept), box, !rightToLeft);
    const int x = line.icons.offset;
    int available = int(box.width() - 2 - x);
    line.time = metrics.elidedText(time, Qt::ElideRight, available);
    line.timeRect =
        rightToLeft ? QRect(x + 2, 2, available, line.height) : QRect(2, 2, available, line.height);
    // The time alone fills the line, so subjectRect stays empty and paintOneLine leaves the
    // subject out.
    if (timeWidth >= available)
        return line;

    const int timeSpace = metrics.horizontalAdvance(line.time) + 4;
    available -= timeSpace;
    line.subjectRect = rightToLeft ? QRect(x, 2, available, line.height)
                                   : QRect(timeSpace, 2, available, line.height);
    return line;
}

// Here the icons lead and the subject fills the rest of the line. In a left-to-right box 100 wide,
// one icon of 16 is drawn at x 4 and the subject starts at 22 with a width of 78.
CEventItem::FirstLine CEventItem::boxLayout(const QFont& font) const
{
    const bool rightToLeft = QApplication::isRightToLeft();
    const QSizeF size = rect().size();
    const int kept = keptSubjectWidth(oneLine(m_entry.subject()), QFontMetrics(bold(font)));

    FirstLine line;
    line.height = lineHeight();
    const QRectF header(kBoxHeaderIndent, 0, size.width(), line.height);
    const qreal shared = size.width() - header.left();
    line.icons = placeIcons(iconsLeavingRoom(iconsOf(m_entry), shared, kept), header, rightToLeft);
    const int x = line.icons.offset;
    const QSizeF subjectSize(size.width() - (header.left() + x), line.height);
    line.subjectRect = QRectF(rightToLeft ? QPointF(0, header.top() + 2)
                                          : QPointF(header.left() + x, header.top() + 2),
                              subjectSize);
    return line;
}

void CEventItem::paintOneLine(QPainter* painter, const FirstLine& line)
{
    painter->drawText(line.timeRect, Qt::AlignVCenter, line.time);
    if (line.subjectRect.isEmpty())
        return;
    // Made bold only after the time is drawn, which stays in the normal font.
    const QFont boldFont = bold(painter->font());
    painter->setFont(boldFont);
    const QString subject = QFontMetrics(boldFont).elidedText(
        oneLine(m_entry.subject()), Qt::ElideRight, int(line.subjectRect.width()));
    painter->drawText(line.subjectRect, Qt::AlignVCenter, subject);
}

// With a label's height free below the first line, the remaining text goes there; otherwise what
// fits of it follows the subject on the same line.
void CEventItem::paintBoxLayout(QPainter* painter, const FirstLine& line)
{
    const QSizeF size = rect().size();
    const QRectF& subjectRect = line.subjectRect;
    const QFont normalFont = painter->font();
    const QFont boldFont = bold(normalFont);
    const QFontMetrics boldMetrics(boldFont);
    const QString subject = oneLine(m_entry.subject());
    const QString shownSubject =
        boldMetrics.elidedText(subject, Qt::ElideRight, int(subjectRect.width()));
    painter->setFont(boldFont);
    painter->drawText(subjectRect, Qt::AlignVCenter, shownSubject);
    painter->setFont(normalFont);

    // bodyLines makes the same test and returns nothing when it fails, so the two conditions must
    // change together.
    if (labelHeight() <= size.height() - line.height) {
        for (const BodyLine& bodyLine : bodyLines(normalFont))
            painter->drawText(bodyLine.rect, Qt::AlignTop | Qt::AlignLeft, bodyLine.text);
        return;
    }
    if (subjectRect.width() <= boldMetrics.horizontalAdvance(subject))
        return;
    const int used = boldMetrics.horizontalAdvance(shownSubject);
    const QSizeF tailSize(subjectRect.width() - used, line.height);
    const QRectF tailRect(QApplication::isRightToLeft()
                              ? QPointF(0, subjectRect.top())
                              : QPointF(subjectRect.left() + used, subjectRect.top()),
                          tailSize);
    const QString tail =
        QFontMetrics(normalFont).elidedText(tailText(), Qt::ElideRight, int(tailRect.width()));
    painter->drawText(tailRect, Qt::AlignVCenter, tail);
}

QList<CEventItem::BodyLine> CEventItem::bodyLines(const QFont& font) const
{
    if (m_displayMode == OneLine)
        return {};
    const QSizeF size = rect().size();
    const int headerHeight = lineHeight();
    if (labelHeight() > size.height() - headerHeight)
        return {};
    const QRectF body(2, headerHeight - 2, size.width() - 4, size.height() - headerHeight);
    return wrappedLines(bodyText(false), font, body);
}

QString CEventItem::bodyText(bool forTail) const
{
    const QString location = oneLine(m_entry.location());
    const QString description = oneLine(m_entry.description());
    // In the tail the text follows the subject directly, so it needs a space in front; the forms
    // with a location already begin with one.
    if (location.isEmpty())
        return forTail ? u' ' + description : description;
    if (!QApplication::isRightToLeft())
        return QStringLiteral(" (") + location + QStringLiteral(") ") + description;
    if (description.isEmpty())
        return QStringLiteral(" (") + location + QStringLiteral(") ");
    return u' ' + location + QStringLiteral(") ") + description + u')';
}

// For a birthday whose description is a year, the tail is the number of years up to the display
// date: 1990 shown in 2024 gives 34. A birthday with any other description gets no tail.
QString CEventItem::tailText() const
{
    if (m_entry.category() != CDefaultCalendarItem::BirthdayCategory)
        return bodyText(true);
    bool isYear = false;
    const int year = m_entry.description().trimmed().toInt(&isYear);
    if (!isYear)
        return {};
    return u' ' + QString::number(m_entry.displayDateTime().date().year() - year);
}

void CEventItem::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (QGraphicsItem* cell = parentItem()) {
            // Deselecting comes before the focus moves, so that focusOutEvent finds the box
            // unselected and emits no Sig_ItemDeselected.
            setSelected(false);
            cell->setSelected(true);
            cell->setFocus(Qt::OtherFocusReason);
        }
        QGraphicsRectItem::keyPressEvent(event);
        return;
    }
    QGraphicsRectItem::keyPressEvent(event);
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && isSelected())
        doItemActivated();
}

void CEventItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsRectItem::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        doItemActivated();
}

void CEventItem::focusInEvent(QFocusEvent* event)
{
    QGraphicsRectItem::focusInEvent(event);
    bool entrySelected = false;
    if (scene()) {
        // Focus alone selects the box only while no entry is selected and no modifier key is held,
        // so moving the focus during a multiple selection keeps that selection as it is.
        for (QGraphicsItem* item : scene()->selectedItems()) {
            if (auto* generic = dynamic_cast<CGenericItem*>(item);
                generic && generic->typeName() == u"event")
                entrySelected = true;
        }
    }
    if (!entrySelected && QApplication::keyboardModifiers() == Qt::NoModifier)
        setSelected(true);
    emit Sig_ItemSelected(m_entry);
}

void CEventItem::focusOutEvent(QFocusEvent* event)
{
    QGraphicsRectItem::focusOutEvent(event);
    // A box that loses the focus while still selected reports it; the view waits a short time
    // before it acts, in case another entry is taking over.
    if (isSelected())
        emit Sig_ItemDeselected(m_entry);
}
