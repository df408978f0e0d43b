#include "corbane/views/thumbnailgroupheader.h"

#include "styleapi/corvix.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace corbane {
namespace {

constexpr QSize kArrowSize(15, 15);
constexpr int kMargin = 2;

} // namespace

ThumbnailGroupHeader::ThumbnailGroupHeader(int row, const QString& title, bool expanded)
    : m_arrow(new QToolButton(this))
    , m_title(new QLabel(this))
{
    setFrameStyle(QFrame::StyledPanel);
    setProperty(corvix::kStyleRole, "thumbnailview.frame.groupheader");

    auto* const toggle = new QAction(m_arrow);
    toggle->setData(row);
    m_arrow->setDefaultAction(toggle);
    m_arrow->setProperty(corvix::kStyleRole, "thumbnailview.button.arrow");
    m_arrow->setFixedSize(kArrowSize);
    // The keyboard stays with the view, where Space opens and closes the current group.
    m_arrow->setFocusPolicy(Qt::NoFocus);
    setExpanded(expanded);

    m_title->setTextFormat(Qt::PlainText);
    setTitle(title);

    auto* const layout = new QHBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(m_arrow);
    layout->addWidget(m_title);
    // The title keeps to its text's width beside the arrow: stretched over the band, a title in
    // a right-to-left script would be drawn at the band's far end.
    layout->addStretch();
}

void ThumbnailGroupHeader::setTitle(const QString& title)
{
    m_title->setText(title);
}

void ThumbnailGroupHeader::setExpanded(bool expanded)
{
    m_arrow->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
}

} // namespace corbane
