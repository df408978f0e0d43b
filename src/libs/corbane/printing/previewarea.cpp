#include "corbane/printing/previewarea.h"

#include "corbane/printing/previewpage.h"

#include <QPainter>
#include <QScrollBar>

namespace {

constexpr int kScrollStep = 10;
constexpr QColor kDeskColour(170, 170, 150);

} // namespace

CPreviewArea::CPreviewArea(const QList<QPicture>& pages, QSize paperSize, QWidget* parent)
    : QScrollArea(parent)
    , m_page(new CPreviewPage)
{
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignCenter);
    horizontalScrollBar()->setSingleStep(kScrollStep);
    verticalScrollBar()->setSingleStep(kScrollStep);

    setWidget(m_page);
    m_page->setAutoFillBackground(false);
    setPages(pages, paperSize);
}

void CPreviewArea::setPages(const QList<QPicture>& pages, QSize paperSize)
{
    m_pages = pages;
    m_currentPage = pages.isEmpty() ? 0 : 1;
    m_page->setPaperSize(paperSize);
    m_page->setPicture(pages.value(0));
}

void CPreviewArea::setCurrentPage(int number)
{
    if (number < 1 || number > pageCount())
        return;
    m_currentPage = number;
    m_page->setPicture(m_pages.at(number - 1));
}

void CPreviewArea::paintEvent(QPaintEvent* /*event*/)
{
    // Not through the palette, which the application's style sheet would reset.
    QPainter(viewport()).fillRect(viewport()->rect(), kDeskColour);
}

void CPreviewArea::setScale(double scale)
{
    m_page->setScale(scale);
}
