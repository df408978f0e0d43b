#pragma once

#include <QPicture>
#include <QScrollArea>

class CPreviewPage;

/// Shows one of a list of pages. Page numbers start at 1; the current page of an empty list is 0.
class CPreviewArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit CPreviewArea(const QList<QPicture>& pages = {}, QSize paperSize = {},
                          QWidget* parent = nullptr);

    /// Replaces the pages and shows the first.
    void setPages(const QList<QPicture>& pages, QSize paperSize);
    /// Ignores a number that no page has.
    void setCurrentPage(int number);
    int currentPage() const { return m_currentPage; }
    int pageCount() const { return static_cast<int>(m_pages.size()); }

public slots:
    void setScale(double scale);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_currentPage = 0;
    QList<QPicture> m_pages;
    CPreviewPage* m_page;
};
