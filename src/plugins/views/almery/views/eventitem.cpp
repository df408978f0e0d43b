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

namespace {

constexpr int kEntryKind = 3;
constexpr int kIconTopMargin = 2;
constexpr qreal kCornerRadius = 3.0;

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

QList<QPixmap> iconsOf(const CDefaultCalendarItem& entry)
{
    QList<QPixmap> icons;
    icons.append(almery::categoryPixmap(entry.category()));
    if (entry.isRecurring())
        icons.append(almery::repeatPixmap());
    if (entry.hasAlarm())
        icons.append(almery::alarmPixmap());
    return icons;
}

/// Draws one icon in `line` at the offset `x` when it fits; returns the offset after it.
int drawIcon(const QPixmap& icon, QPainter* painter, const QRectF& line, int x, bool fromRight)
{
    if (icon.isNull())
        return x;
    const int y = (int(line.height()) - icon.height() - kIconTopMargin) / 2 + kIconTopMargin;
    const qreal left = fromRight ? line.width() - x - icon.width() : line.left() + x;
    const bool fits = fromRight ? line.left() <= left : left + icon.width() <= line.width();
    if (!fits)
        return x;
    painter->drawPixmap(QPointF(left, line.top() + y), icon);
    return x + icon.width() + 2;
}

} // namespace

CEventItem::CEventItem(const QRectF& rect, QGraphicsItem* parent)
    : CGenericItem(rect, parent)
    , m_cells(std::make_unique<QList<CCellItem*>>())
{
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
    QGraphicsRectItem::setRect(rect);
}

QString CEventItem::typeName() const
{
    return QStringLiteral("event");
}

void CEventItem::doItemActivated()
{
    emit Sig_ItemActivated(m_entry);
}

void CEventItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    paintBox(painter);
    const qreal height = rect().height();
    const int lineHeight = height < labelHeight() ? int(height) : labelHeight();
    painter->save();
    painter->translate(rect().topLeft());
    if (m_displayMode == OneLine)
        paintOneLine(painter, lineHeight);
    else
        paintBoxLayout(painter, lineHeight);
    painter->restore();
}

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

int CEventItem::drawIcons(QPainter* painter, const QRectF& line, int x, bool fromRight) const
{
    for (const QPixmap& icon : iconsOf(m_entry))
        x = drawIcon(icon, painter, line, x, fromRight);
    return x;
}

void CEventItem::paintOneLine(QPainter* painter, int lineHeight)
{
    const bool rightToLeft = QApplication::isRightToLeft();
    const QRectF box(QPointF(0, 0), rect().size());
    const int x = drawIcons(painter, box, 0, !rightToLeft);
    painter->setPen(textColor);
    int available = int(box.width() - 2 - x);

    const QString time = m_entry.isAllDay() ? QString()
                                            : m_entry.startDateTime().time().toString(
                                                CSystemDateTime::Instance()->getTimeFormat(false));
    const QFontMetrics metrics(painter->font());
    const QString shownTime = metrics.elidedText(time, Qt::ElideRight, available);
    const QRect timeRect =
        rightToLeft ? QRect(x + 2, 2, available, lineHeight) : QRect(2, 2, available, lineHeight);
    painter->drawText(timeRect, Qt::AlignVCenter, shownTime);
    if (metrics.horizontalAdvance(time) >= available)
        return;

    const int timeWidth = metrics.horizontalAdvance(shownTime) + 4;
    available -= timeWidth;
    const QFont boldFont = bold(painter->font());
    painter->setFont(boldFont);
    const QString subject =
        QFontMetrics(boldFont).elidedText(oneLine(m_entry.subject()), Qt::ElideRight, available);
    const QRect subjectRect = rightToLeft ? QRect(x, 2, available, lineHeight)
                                          : QRect(timeWidth, 2, available, lineHeight);
    painter->drawText(subjectRect, Qt::AlignVCenter, subject);
}

void CEventItem::paintBoxLayout(QPainter* painter, int lineHeight)
{
    const bool rightToLeft = QApplication::isRightToLeft();
    const QSizeF size = rect().size();
    painter->setPen(textColor);
    const QRectF header(4, 0, size.width(), lineHeight);
    const int x = drawIcons(painter, header, 0, rightToLeft);

    const QSizeF subjectSize(size.width() - (header.left() + x), lineHeight);
    const QRectF subjectRect(rightToLeft ? QPointF(0, header.top() + 2)
                                         : QPointF(header.left() + x, header.top() + 2),
                             subjectSize);
    const QFont normalFont = painter->font();
    const QFont boldFont = bold(normalFont);
    const QFontMetrics boldMetrics(boldFont);
    const QString subject = oneLine(m_entry.subject());
    const QString shownSubject =
        boldMetrics.elidedText(subject, Qt::ElideRight, int(subjectRect.width()));
    painter->setFont(boldFont);
    painter->drawText(subjectRect, Qt::AlignVCenter, shownSubject);
    painter->setFont(normalFont);

    if (labelHeight() <= size.height() - lineHeight) {
        const QRectF body(2, lineHeight - 2, size.width() - 4, size.height() - lineHeight);
        painter->drawText(body, Qt::AlignTop | Qt::TextWordWrap | Qt::TextWrapAnywhere,
                          bodyText(false));
        return;
    }
    if (subjectRect.width() <= boldMetrics.horizontalAdvance(subject))
        return;
    const int used = boldMetrics.horizontalAdvance(shownSubject);
    const QSizeF tailSize(subjectRect.width() - used, lineHeight);
    const QRectF tailRect(rightToLeft ? QPointF(0, subjectRect.top())
                                      : QPointF(subjectRect.left() + used, subjectRect.top()),
                          tailSize);
    const QString tail =
        QFontMetrics(normalFont).elidedText(tailText(), Qt::ElideRight, int(tailRect.width()));
    painter->drawText(tailRect, Qt::AlignVCenter, tail);
}

QString CEventItem::bodyText(bool forTail) const
{
    const QString location = oneLine(m_entry.location());
    const QString description = oneLine(m_entry.description());
    if (location.isEmpty())
        return forTail ? u' ' + description : description;
    if (!QApplication::isRightToLeft())
        return QStringLiteral(" (") + location + QStringLiteral(") ") + description;
    if (description.isEmpty())
        return QStringLiteral(" (") + location + QStringLiteral(") ");
    return u' ' + location + QStringLiteral(") ") + description + u')';
}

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
    if (isSelected())
        emit Sig_ItemDeselected(m_entry);
}
