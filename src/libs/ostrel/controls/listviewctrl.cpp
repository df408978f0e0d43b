/*
 * Restyles a tree view as a flat report and paints its header in place of the header's own
 * painting. Attaching adjusts the list, loads the header skin and puts an event filter on the
 * header's viewport. Each paint event of that viewport goes through the filter to OnPaintHeader,
 * which lays down the background and then the separators and titles. Detaching deletes the filter
 * and so hands the painting back.
 */
#include "ostrel/controls/listviewctrl.h"

#include "ostrel/controls/skinpieces.h"
#include "ostrel/skin/zeltgraphics.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTreeView>

namespace ostrel {

namespace {

/// What the list view's restyling clears and sets.
constexpr std::uint32_t kKeptStyleBits = 0xFFCFDFFD;
// Applied after the mask, which clears the bits 0x00302002: a style of 0x00200002 is first cut to
// 0 and then becomes 0x00800401, while bits outside both values stay as they were.
constexpr std::uint32_t kReportStyleBits = 0x00800401;
/// A title is cut to what a buffer of 260 characters holds.
constexpr qsizetype kTitleLength = 259;

} // namespace

/// Paints the header in place of its own painting; a child of its control.
class ListViewHeaderFilter : public QObject
{
public:
    ListViewHeaderFilter(CZeltListViewCtrl* control, QWidget* viewport)
        : QObject(control)
        , m_control(control)
        , m_viewport(viewport)
    {
        viewport->installEventFilter(this);
    }
    ~ListViewHeaderFilter() override
    {
        // The viewport may be destroyed before the control; the QPointer is null then and there is
        // nothing to remove the filter from.
        if (m_viewport)
            m_viewport->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_viewport.data() || event->type() != QEvent::Paint)
            return false;
        // True stops the event, so the header does not paint over the result; false lets it paint
        // itself.
        return m_control->OnPaintHeader();
    }

private:
    CZeltListViewCtrl* m_control;
    QPointer<QWidget> m_viewport;
};

CZeltListViewCtrl::CZeltListViewCtrl() = default;

CZeltListViewCtrl::~CZeltListViewCtrl()
{
    // Detaching has to happen in this destructor: once the base class's runs, the UnsubclassWindow
    // override is out of reach and the owned skins are gone.
    UnsubclassWindow(true);
    m_skin = nullptr;
}

bool CZeltListViewCtrl::SubclassWindow(QWidget* widget)
{
    auto* list = qobject_cast<QTreeView*>(widget);
    // The type is checked before the base attaches, so a widget of another kind is turned down
    // without having been touched.
    if (!list || !CZeltWindowImpl::SubclassWindow(widget))
        return false;
    setWindowStyle(list, (windowStyle(list) & kKeptStyleBits) | kReportStyleBits);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setFrameShape(QFrame::Box);
    if (QHeaderView* header = list->header()) {
        m_header = header;
        m_headerSkin.reset(new CZeltListViewHeaderSkin);
        m_headerSkin->Load();
        m_headerSkin->Validate();
        // Load has to come first, as headerFont() returns null until then.
        header->setFont(*m_headerSkin->headerFont());
        m_headerFilter = new ListViewHeaderFilter(this, header->viewport());
        header->viewport()->update();
    }
    m_ownedSkin.reset(new CZeltListViewSkin);
    m_ownedSkin->Load();
    SetSkin(m_ownedSkin.get());
    return true;
}

QWidget* CZeltListViewCtrl::UnsubclassWindow(bool force)
{
    QWidget* released = CZeltWindowImpl::UnsubclassWindow(force);
    if (released) {
        // The filter is deleted only after a real release; its destructor takes it off the
        // viewport, so the update below already reaches the header's own painting. When nothing
        // was released the filter stays in place.
        delete m_headerFilter;
        m_headerFilter = nullptr;
        if (QHeaderView* shown = header())
            shown->viewport()->update();
    }
    return released;
}

bool CZeltListViewCtrl::WindowProc(QEvent*)
{
    // Rows, scrolling and selection stay the list's.
    return false;
}

QLine CZeltListViewCtrl::separatorOf(const QRect& section, int separatorLength)
{
    // A section 100 wide and 24 high at the origin, with a length of 8, gives middle 12, half 4
    // and x 99: the line covers rows 8 to 15, eight pixels in the section's last column.
    const int middle = section.height() / 2;
    const int half = separatorLength / 2;
    const int x = section.left() + section.width() - 1;
    // The line's last pixel is left out, as a line drawn to a point ends before it.
    return QLine(x, section.top() + middle - half, x, section.top() + middle + half - 1);
}

bool CZeltListViewCtrl::OnPaintHeader()
{
    if (!header() || !m_headerSkin)
        return false;
    QPainter painter(header()->viewport());
    // The background fills the whole viewport, so it has to be painted before the items.
    paintHeaderBackground(painter);
    paintHeaderItems(painter);
    return true;
}

void CZeltListViewCtrl::paintHeaderBackground(QPainter& painter) const
{
    const CZeltListViewHeaderSkinDef& definition = m_headerSkin->skinDef();
    const QRect area = header()->viewport()->rect();
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0, QColor::fromRgba(definition.m_clrGradientTop));
    gradient.setColorAt(1, QColor::fromRgba(definition.m_clrGradientBottom));
    painter.fillRect(area, gradient);
    painter.setPen(QColor::fromRgba(definition.m_clrLine));
    painter.drawLine(area.left(), area.bottom(), area.right(), area.bottom());
}

void CZeltListViewCtrl::paintHeaderItems(QPainter& painter) const
{
    const CZeltListViewHeaderSkinDef& definition = m_headerSkin->skinDef();
    QHeaderView* columns = header();
    const int height = columns->viewport()->height();
    QAbstractItemModel* model = columns->model();
    for (int visual = 0; visual < columns->count(); ++visual) {
        // The loop runs in the order shown on screen, while sizes, positions and titles are looked
        // up by logical index; the two differ once columns have been moved.
        const int logical = columns->logicalIndex(visual);
        // A hidden section has size 0, and its separator would land one pixel left of its
        // position, inside the column before it.
        if (columns->isSectionHidden(logical))
            continue;
        const QRect section(columns->sectionViewportPosition(logical), 0,
                            columns->sectionSize(logical), height);
        painter.setPen(QColor::fromRgba(definition.m_clrLine));
        painter.drawLine(separatorOf(section, definition.m_nSeparatorLength));
        const QString title =
            model ? model->headerData(logical, Qt::Horizontal).toString().left(kTitleLength)
                  : QString();
        // Only the left edge moves: a section at x 100 and 80 wide leaves the title 70 pixels from
        // x 110 with the default indent.
        const QRect text = section.adjusted(definition.m_nTextIndent, 0, 0, 0);
        painter.save();
        if (const QFont* font = m_headerSkin->textFont())
            painter.setFont(*font);
        painter.setPen(colorFromColorRef(m_headerSkin->textColour()));
        CZeltGraphics::DrawUprightText(
            painter, text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
        painter.restore();
    }
}

} // namespace ostrel
