#include "corbane/printing/previewarea.h"

#include "corbane/printing/previewpage.h"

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

    QPalette colours = viewport()->palette();
    colours.setColor(QPalette::Dark, kDeskColour);
    viewport()->setPalette(colours);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);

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

void CPreviewArea::setScale(double scale)
{
    m_page->setScale(scale);
}
