#pragma once

#include "platform/export.h"
#include "platform/wholepointer.h"

#include <QImage>
#include <QObject>

class QHeaderView;

namespace ostrel {

/// Paints a list header of the recipient picker from the theme: its background stretched over
/// the whole header, a divider at each column's right edge and each column's title.
class KAVREL_EXPORT CPickerHeader : public QObject
{
public:
    static constexpr std::uint32_t kBackgroundBitmap = 32435;
    static constexpr std::uint32_t kDividerBitmap = 32436;

    /// Paints `header` from now on; it becomes the header's child.
    explicit CPickerHeader(QHeaderView* header);

    /// Where a column's divider goes: its left edge two pixels left of the column's right edge,
    /// centred in the header's height.
    static QRect dividerArea(const QRect& column, QSize divider);
    /// Where a column's title is drawn, at the bottom of that area.
    static QRect titleArea(const QRect& column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paint(QHeaderView* header);

    /// Held whole: the filter still sees the viewport's last events while the header is destroyed.
    platform::WholePointer<QHeaderView> m_header;
    QImage m_background;
    QImage m_divider;
};

} // namespace ostrel
