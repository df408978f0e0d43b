#pragma once

#include "almery/views/genericitem.h"

#include <QDateTime>
#include <QFont>
#include <QMap>

class CEventItem;
class QKeyEvent;

/// One cell of a calendar scene: a time row, a day, a header or the all-day band. It paints by its
/// kind and flags, holds the entry boxes that lie in it in numbered slots, and lays them out when
/// it is resized. It deletes the boxes that start in it.
class CCellItem : public CGenericItem
{
    Q_OBJECT

public:
    CCellItem(const QRectF& rect, QGraphicsItem* parent);
    ~CCellItem() override;

    void setDateTime(const QDateTime& dateTime) { m_dateTime = dateTime; }
    QDateTime getDateTime() const { return m_dateTime; }
    /// The view's list of entry boxes, for Tab and for removal on destruction; not owned.
    void setEntryList(QList<CEventItem*>* list) { m_entryList = list; }
    /// On: boxes one under the other; off: side by side.
    void setVerticalStacking(bool on) { m_verticalStacking = on; }
    void setBottomEdge(bool on) { m_bottomEdge = on; }
    void setUnderlined(bool on) { m_underlined = on; }
    void setHasEntries(bool on) { m_hasEntries = on; }
    void setInCurrentMonth(bool on) { m_inCurrentMonth = on; }
    bool isInCurrentMonth() const { return m_inCurrentMonth; }
    void setResizeEntries(bool on) { m_resizeEntries = on; }
    void setKeepOverflowingEntries(bool on) { m_keepOverflowing = on; }
    void setShowMoreMarker(bool on) { m_showMoreMarker = on; }
    void setAlternateSeparator(bool on) { m_alternateSeparator = on; }
    void setBottomSeparator(bool on) { m_bottomSeparator = on; }
    QFont font() const { return m_font; }
    QString typeName() const override;

    /// Makes the box a child in the lowest free slot, lays the boxes out and returns the slot.
    int addEntry(CEventItem* entry);
    /// Records a box that started in an earlier cell of the column, under its slot there.
    void addContinuation(CEventItem* entry, int slot);
    int entryCount() const { return int(m_slots.size()); }
    bool hasHiddenEntries() const;

    using CGenericItem::setRect;
    void setRect(const QRectF& rect) override;
    bool isInMoreMarker(QPointF point) const { return m_moreRect.contains(point); }
    QRectF moreMarkerRect() const { return m_moreRect; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void Sig_cellActivated(QDateTime dt);
    void Sig_showMoreClicked(QDateTime dt);
    void Sig_cellSelected(CCellItem* selected);

public slots:
    void doKeyPressedForward(QKeyEvent* event);

protected:
    bool sceneEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int freeSlot() const;
    void resizeEntries(const QRectF& oldRect);
    void layoutEntries();
    void stackEntries();
    void placeSideBySide();
    void shareWidthFactor();
    bool isToday() const;
    void paintBackground(QPainter* painter, const QRectF& box, bool selected);
    void paintEdges(QPainter* painter, const QRectF& box);
    void paintMarkers(QPainter* painter, const QRectF& box);
    QList<CEventItem*> tabCandidates() const;

    QDateTime m_dateTime;
    QMap<int, CEventItem*> m_slots;
    QList<CEventItem*>* m_entryList = nullptr;
    bool m_verticalStacking = true;
    bool m_bottomEdge = false;
    bool m_underlined = false;
    bool m_hasEntries = false;
    bool m_inCurrentMonth = true;
    bool m_resizeEntries = true;
    bool m_keepOverflowing = false;
    QRectF m_moreRect;
    bool m_showMoreMarker = false;
    QFont m_font;
    int m_moreMarkerHeight = 5;
    bool m_alternateSeparator = false;
    bool m_bottomSeparator = false;
};
