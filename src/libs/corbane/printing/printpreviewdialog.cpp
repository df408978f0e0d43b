#include "corbane/printing/printpreviewdialog.h"

#include "corbane/frame/placement.h"
#include "corbane/printing/pagination.h"
#include "corbane/printing/previewarea.h"
#include "corbane/printing/printpreviewform.h"
#include "corbane/services/corbane.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTextDocument>

namespace {

constexpr QSize kDialogSize(700, 780);
constexpr int kMarginMm = 20;
constexpr double kMmPerInch = 25.4;
constexpr int kZoomPercentages[] = {20, 40, 60, 80, 100, 150, 200, 300, 400};
constexpr int kInitialZoomPercentage = 60;
constexpr double kLeastScale = 0.2;
constexpr double kGreatestScale = 4.0;

} // namespace

CPrintPreviewDialog::CPrintPreviewDialog(const QTextDocument* document, QWidget* parent,
                                         bool landscape)
    : CPrintPreviewDialog(std::unique_ptr<QTextDocument>(document ? document->clone() : nullptr),
                          nullptr, parent, landscape)
{}

CPrintPreviewDialog::CPrintPreviewDialog(QList<QImage>* images, QWidget* parent, bool landscape)
    : CPrintPreviewDialog(nullptr, std::unique_ptr<QList<QImage>>(images), parent, landscape)
{}

CPrintPreviewDialog::CPrintPreviewDialog(const QImage& image, QWidget* parent, bool landscape)
    : CPrintPreviewDialog(nullptr, std::make_unique<QList<QImage>>(1, image), parent, landscape)
{}

CPrintPreviewDialog::CPrintPreviewDialog(std::unique_ptr<QTextDocument> document,
                                         std::unique_ptr<QList<QImage>> images, QWidget* parent,
                                         bool landscape)
    : QDialog(parent)
    , m_document(std::move(document))
    , m_images(std::move(images))
    , m_previewArea(new CPreviewArea)
{
    CCorbane::loadResources();
    setObjectName("CCommonPrintPreviewDialogClass");
    setWindowTitle(QCoreApplication::translate("Dialog title", "Print Preview",
                                               "Print preview dialog window title"));
    m_ui = std::make_unique<PrintPreviewForm>(this, m_previewArea);
    resize(corbane::fittedToScreen(*this, kDialogSize));
    m_frame.frameWidget(this);
    m_frame.showStandardButtons(Qt::WindowSystemMenuHint);

    setupPrinter(landscape);
    layoutPages();
    connectControls();
    fillZoomSteps();
    centreOnOwner();
}

CPrintPreviewDialog::~CPrintPreviewDialog()
{
    // The edit reports the loss of its focus while the dialog's widgets are being destroyed.
    m_ui->pageEdit->disconnect(this);
}

void CPrintPreviewDialog::setupPrinter(bool landscape)
{
    m_printer.setFullPage(true);
    m_printer.setPageSize(QPageSize(QPageSize::A4));
    m_printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);

    const int margin = mmToPixel(kMarginMm);
    m_margins = {margin, margin, margin, margin};
}

void CPrintPreviewDialog::connectControls()
{
    connect(m_ui->printButton, &QPushButton::clicked, this, &CPrintPreviewDialog::onPrintClicked);
    connect(m_ui->closeButton, &QPushButton::clicked, this, &CPrintPreviewDialog::onClose);

    connect(m_ui->prevButton, &QPushButton::clicked, this, &CPrintPreviewDialog::onPrevClicked);
    connect(m_ui->nextButton, &QPushButton::clicked, this, &CPrintPreviewDialog::onNextClicked);
    connect(m_ui->pageEdit, &QLineEdit::editingFinished, this, &CPrintPreviewDialog::changePage);

    connect(m_ui->zoomOutButton, &QPushButton::clicked, this, &CPrintPreviewDialog::zoomOutClicked);
    connect(m_ui->zoomInButton, &QPushButton::clicked, this, &CPrintPreviewDialog::zoomInClicked);
    connect(m_ui->zoomCombobox, &QComboBox::currentTextChanged, this,
            &CPrintPreviewDialog::comboChanged);
}

void CPrintPreviewDialog::fillZoomSteps()
{
    QComboBox* zoom = m_ui->zoomCombobox;
    for (const int percentage : kZoomPercentages)
        zoom->addItem(QString::number(percentage) + u'%', percentage);
    zoom->setCurrentIndex(zoom->findData(kInitialZoomPercentage));
}

void CPrintPreviewDialog::centreOnOwner()
{
    const QWidget* owner = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    if (!owner)
        return;
    corbane::centreOn(*this, corbane::globalCentre(*owner));
    move(x(), qMax(y(), 0));
}

QSize CPrintPreviewDialog::getPrinterPaperSize() const
{
    const QSizeF mm = m_printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
    return {static_cast<int>(mm.width() / kMmPerInch * logicalDpiX()),
            static_cast<int>(mm.height() / kMmPerInch * logicalDpiY())};
}

QSize CPrintPreviewDialog::getPrinterPageSize() const
{
    return getPrinterPaperSize().shrunkBy(
        {m_margins.left, m_margins.top, m_margins.right, m_margins.bottom});
}

double CPrintPreviewDialog::pixelToMM(int pixels) const
{
    return pixels * kMmPerInch / logicalDpiY();
}

int CPrintPreviewDialog::mmToPixel(int mm) const
{
    return qRound(mm / kMmPerInch * logicalDpiY());
}

void CPrintPreviewDialog::layoutPages()
{
    if (m_document)
        layoutDocPages();
    else if (m_images)
        layoutImagePages();
    showLaidOutPages();
}

void CPrintPreviewDialog::layoutDocPages()
{
    m_pages = corbane::paginate(*m_document, pageArea());
}

void CPrintPreviewDialog::layoutImagePages()
{
    m_pages = corbane::paginate(*m_images, pageArea());
}

QRect CPrintPreviewDialog::pageArea() const
{
    return {QPoint(m_margins.left, m_margins.top), getPrinterPageSize()};
}

void CPrintPreviewDialog::showLaidOutPages()
{
    m_pagesPaperSize = getPrinterPaperSize();
    m_previewArea->setPages(m_pages, m_pagesPaperSize);
    updatePageLabel();
    showPage(1);
}

void CPrintPreviewDialog::onClose()
{
    close();
}

void CPrintPreviewDialog::onPrintClicked()
{
    print();
}

void CPrintPreviewDialog::print()
{
    QPrintDialog dialog(&m_printer, this);
    dialog.setWindowTitle(
        QCoreApplication::translate("Dialog title", "Print", "Print dialog window title"));
    if (dialog.exec() == QDialog::Accepted)
        printPages();
}

void CPrintPreviewDialog::printPages()
{
    m_printer.setFullPage(true); // The margins are part of the pictures.
    QPainter painter;
    if (m_pages.isEmpty() || !painter.begin(&m_printer))
        return;

    // A picture adapts itself to the printer's resolution, but not to paper that the user changed.
    const QSizeF paper = getPrinterPaperSize();
    const double scale =
        qMin(paper.width() / m_pagesPaperSize.width(), paper.height() / m_pagesPaperSize.height());
    painter.scale(scale, scale);

    for (qsizetype index = 0; index < m_pages.size(); ++index) {
        if (index > 0)
            m_printer.newPage();
        painter.drawPicture(0, 0, m_pages.at(index));
    }
}

/// The text is a percentage such as "60%".
void CPrintPreviewDialog::comboChanged(const QString& text)
{
    bool isNumber = false;
    const double scale = text.section(u'%', 0, 0).toDouble(&isNumber) / 100.0;
    if (isNumber && scale >= kLeastScale && scale <= kGreatestScale)
        m_previewArea->setScale(scale);
    CheckZoomButtons();
}

void CPrintPreviewDialog::zoomInClicked()
{
    stepZoom(1);
}

void CPrintPreviewDialog::zoomOutClicked()
{
    stepZoom(-1);
}

void CPrintPreviewDialog::stepZoom(int steps)
{
    QComboBox* zoom = m_ui->zoomCombobox;
    zoom->setCurrentIndex(qBound(0, zoom->currentIndex() + steps, zoom->count() - 1));
    CheckZoomButtons();
}

void CPrintPreviewDialog::CheckZoomButtons()
{
    const QComboBox* zoom = m_ui->zoomCombobox;
    m_ui->zoomOutButton->setEnabled(zoom->currentIndex() > 0);
    m_ui->zoomInButton->setEnabled(zoom->currentIndex() < zoom->count() - 1);
}

void CPrintPreviewDialog::onNextClicked()
{
    showPage(m_previewArea->currentPage() + 1);
}

void CPrintPreviewDialog::onPrevClicked()
{
    showPage(m_previewArea->currentPage() - 1);
}

void CPrintPreviewDialog::changePage()
{
    showPage(m_ui->pageEdit->text().toInt());
}

/// Shows the page whose number is nearest to this one.
void CPrintPreviewDialog::showPage(int number)
{
    m_previewArea->setCurrentPage(qMin(qMax(number, 1), m_previewArea->pageCount()));

    m_ui->pageEdit->setText(QString::number(m_previewArea->currentPage()));
    CheckPageButtons();
}

void CPrintPreviewDialog::CheckPageButtons()
{
    const int current = m_previewArea->currentPage();
    m_ui->prevButton->setEnabled(current > 1);
    m_ui->nextButton->setEnabled(current < m_previewArea->pageCount());
}

void CPrintPreviewDialog::updatePageLabel()
{
    const QString count = QString::number(m_previewArea->pageCount());
    m_ui->pageLabel->setText(QStringLiteral("/ ") + count);

    const QRegularExpression digits(QStringLiteral("[0-9]{1,%1}").arg(count.size()));
    delete m_ui->pageEdit->validator();
    m_ui->pageEdit->setValidator(new QRegularExpressionValidator(digits, this));
}
