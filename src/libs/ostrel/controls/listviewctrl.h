#pragma once

#include "ostrel/controls/listviewskin.h"
#include "ostrel/skin/zeltwindow.h"

#include <QHeaderView>

#include <memory>

namespace ostrel {

/// A list in the suite's look: a bordered report of rows of one height, which the owner's
/// delegate draws, under a header painted here: a vertical gradient with a line along its
/// bottom, a short separator at the end of every column and the titles in the suite font and
/// the theme's colour. Everything else stays the list's. The control owns both skins.
class KAVREL_EXPORT CZeltListViewCtrl : public CZeltWindowImpl<CZeltListViewSkin>
{
public:
    CZeltListViewCtrl();
    ~CZeltListViewCtrl() override;

    /// False for no widget, one that is no tree widget, or when already attached.
    bool SubclassWindow(QWidget* widget) override;
    /// Gives the header its own painting back too.
    QWidget* UnsubclassWindow(bool force) override;

    QHeaderView* header() const { return qobject_cast<QHeaderView*>(m_header.data()); }

    /// The separator's line within a header section of that rectangle.
    static QLine separatorOf(const QRect& section, int separatorLength);

protected:
    friend class ListViewHeaderFilter;
    bool WindowProc(QEvent* event) override;
    virtual bool OnPaintHeader();

private:
    void paintHeaderBackground(QPainter& painter) const;
    void paintHeaderItems(QPainter& painter) const;

    std::unique_ptr<CZeltListViewSkin> m_ownedSkin;
    std::unique_ptr<CZeltListViewHeaderSkin> m_headerSkin;
    /// The header as a widget: while it is being destroyed it is no header any more.
    QPointer<QWidget> m_header;
    /// The filter on the header's viewport, a child of this control.
    QObject* m_headerFilter = nullptr;
};

} // namespace ostrel
