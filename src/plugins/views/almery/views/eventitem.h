#pragma once

#include "almery/model/defaultcalendaritem.h"
#include "almery/views/genericitem.h"

#include <memory>

class CCellItem;

/// The box of one calendar entry in a scene. It shows a copy of the entry's record and knows the
/// cells it lies in; the cell it starts in owns it.
class CEventItem : public CGenericItem
{
    Q_OBJECT

public:
    /// Display modes.
    enum { OneLine = 1, WeekBox = 2, DayBox = 3 };

    CEventItem(const QRectF& rect, QGraphicsItem* parent);
    ~CEventItem() override;

    void setEntry(const CDefaultCalendarItem& entry) { m_entry = entry; }
    CDefaultCalendarItem entry() const { return m_entry; }
    void setDisplayDateTime(const QDateTime& dateTime) { m_entry.setDisplayDateTime(dateTime); }
    void addCell(CCellItem* cell) { m_cells->append(cell); }
    QList<CCellItem*>* cells() const { return m_cells.get(); }
    void setRounded(bool on) { m_rounded = on; }
    void setGradient(bool on) { m_gradient = on; }
    void setDisplayMode(int mode) { m_displayMode = mode; }
    int displayMode() const { return m_displayMode; }
    void setSizeFactors(double widthFactor, double heightFactor);
    double widthFactor() const { return m_widthFactor; }
    double heightFactor() const { return m_heightFactor; }

    using CGenericItem::setRect;
    void setRect(const QRectF& rect) override;
    QString typeName() const override;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    /// Where the subject is drawn, from the box's top-left corner, when the box is painted in
    /// `font`; empty when the box has no room for it.
    QRectF subjectRect(const QFont& font) const;

    /// One line of the text below the subject, where it is drawn from the box's top-left corner.
    struct BodyLine
    {
        QRectF rect;
        QString text;
    };

    /// The lines of the text below the subject that are drawn when the box is painted in `font`:
    /// only those that fit whole, the last ending with an ellipsis when text is left out.
    QList<BodyLine> bodyLines(const QFont& font) const;

signals:
    void Sig_ItemActivated(CDefaultCalendarItem item);
    void Sig_ItemSelected(CDefaultCalendarItem item);
    void Sig_ItemDeselected(CDefaultCalendarItem item);

public slots:
    void doItemActivated();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct FirstLine;

    void paintBox(QPainter* painter);
    void paintOneLine(QPainter* painter, const FirstLine& line);
    void paintBoxLayout(QPainter* painter, const FirstLine& line);
    int lineHeight() const;
    /// The icons, time and subject of the first line as they are painted in `font`.
    FirstLine firstLine(const QFont& font) const;
    FirstLine oneLineLayout(const QFont& font) const;
    FirstLine boxLayout(const QFont& font) const;
    QString bodyText(bool forTail) const;
    QString tailText() const;

    bool m_rounded = false;
    bool m_gradient = false;
    double m_widthFactor = 1.0;
    double m_heightFactor = 1.0;
    std::unique_ptr<QList<CCellItem*>> m_cells;
    CDefaultCalendarItem m_entry;
    int m_displayMode = 0;
};
