#pragma once

#include <QRect>
#include <QSize>
#include <QString>

/// One region of a presentation's layout, its values as SMIL writes them: pixels ("176") or a
/// percentage ("50.0%"). An empty name stands for no region.
class CSmilRegion
{
public:
    QString name;
    QString width;
    QString height;
    QString left;
    QString top;
    QString zIndex;
    QString fit;
    /// The root layout's size when the region was made or read.
    QSize rootSize;
    /// The colour behind the region's content, as written ("#FFFF99", "yellow"); empty for none.
    QString backgroundColor;
    /// The attribute that held it: "backgroundColor", or "background-color" of older SMIL.
    QString backgroundColorAttribute;

    const QString& GetName() const { return name; }
    bool IsEmpty() const { return name.isEmpty(); }

    /// The region within a root area: pixels ("88" or "88px") scaled from the region's own root,
    /// percentages of the area. An edge left out is the root's, an extent left out reaches the
    /// root's far edge. False for a null area, a value that does not read, or a region that starts
    /// outside.
    bool GetRect(const QSize& root, QRect& rect) const;
};
