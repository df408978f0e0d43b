#include "corbane/views/thumbnailgroupheader.h"

#include "styleapi/corvix.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace corbane {
namespace {

constexpr QSize kArrowSize(15, 15);
constexpr int kMargin = 2;

} // namespace

ThumbnailGroupHeader::ThumbnailGroupHeader(const QString& title, QWidget* parent)
    : QFrame(parent)
    , m_arrow(new QToolButton(this))
    , m_title(new QLabel(this))
{
    setFrameStyle(QFrame::StyledPanel);
    setProperty(corvix::kStyleRole, "thumbnailview.frame.groupheader");

    m_arrow->setProperty(corvix::kStyleRole, "thumbnailview.button.arrow");
    m_arrow->setFixedSize(kArrowSize);
    m_arrow->setFocusPolicy(Qt::NoFocus);
    m_arrow->setArrowType(Qt::DownArrow);
    connect(m_arrow, &QToolButton::clicked, this, [this] { setExpanded(!isExpanded()); });

    m_title->setTextFormat(Qt::PlainText);
    setTitle(title);

    auto* const layout = new QHBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(m_arrow);
    layout->addWidget(m_title);
}

void ThumbnailGroupHeader::setTitle(const QString& title)
{
    m_title->setText(title);
}

bool ThumbnailGroupHeader::isExpanded() const
{
    return m_arrow->arrowType() == Qt::DownArrow;
}

void ThumbnailGroupHeader::setExpanded(bool expanded)
{
    m_arrow->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    emit expansionChanged();
}

void ThumbnailGroupHeader::setArrowPressed(bool pressed)
{
    m_arrow->setDown(pressed);
}

} // namespace corbane
