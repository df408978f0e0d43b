#pragma once

#include "corbane/frame/commondialogframe.h"
#include "platform/export.h"

#include <QDialog>
#include <QImage>
#include <QPicture>
#include <QPrinter>

#include <memory>

class CPreviewArea;
class QTextDocument;
struct PrintPreviewForm;

/// In screen pixels.
struct Margins
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

/// Lays a document or images out on A4 pages with 20 mm margins, shows the pages and prints them.
/// Run it with `exec`, or call `print` to go straight to the print dialog.
class KAVREL_EXPORT CPrintPreviewDialog : public QDialog
{
    Q_OBJECT

public:
    /// Works on a copy of the document.
    explicit CPrintPreviewDialog(const QTextDocument* document, QWidget* parent = nullptr,
                                 bool landscape = false);
    /// One page for each image. Takes the list over.
    explicit CPrintPreviewDialog(QList<QImage>* images, QWidget* parent = nullptr,
                                 bool landscape = false);
    explicit CPrintPreviewDialog(const QImage& image, QWidget* parent = nullptr,
                                 bool landscape = false);
    ~CPrintPreviewDialog() override;

    /// Runs the print dialog and, when that is accepted, prints every page.
    void print();

    /// The whole sheet, in screen pixels.
    QSize getPrinterPaperSize() const;
    /// The sheet without its margins.
    QSize getPrinterPageSize() const;
    double pixelToMM(int pixels) const;
    int mmToPixel(int mm) const;

    /// Takes effect with the next `layoutPages`.
    void setMargins(const Margins& margins) { m_margins = margins; }
    Margins getMargins() const { return m_margins; }
    void layoutPages();

private:
    CPrintPreviewDialog(std::unique_ptr<QTextDocument> document,
                        std::unique_ptr<QList<QImage>> images, QWidget* parent, bool landscape);

    void setupPrinter(bool landscape);
    void connectControls();
    void fillZoomSteps();
    void centreOnOwner();
    void printPages();
    void layoutDocPages();
    void layoutImagePages();
    QRect pageArea() const;
    void showLaidOutPages();

    void onClose();
    void onPrintClicked();
    void comboChanged(const QString& text);
    void zoomInClicked();
    void zoomOutClicked();
    void stepZoom(int steps);
    void CheckZoomButtons();
    void onNextClicked();
    void onPrevClicked();
    void changePage();
    void showPage(int number);
    void CheckPageButtons();
    void updatePageLabel();

    Margins m_margins;
    CCommonDialogFrame m_frame;
    std::unique_ptr<QTextDocument> m_document;
    std::unique_ptr<QList<QImage>> m_images;
    CPreviewArea* m_previewArea = nullptr;
    QPrinter m_printer{QPrinter::ScreenResolution};
    QList<QPicture> m_pages;
    QSize m_pagesPaperSize;
    std::unique_ptr<PrintPreviewForm> m_ui;
};
