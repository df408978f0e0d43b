/*
 * Checks the print preview from the screen to the finished PDF. The fixture builds a text that
 * just reaches a third page, whatever the font, and the tests page through it, zoom and print it.
 * Printing goes through the real print dialog, which is answered from a callback, and the file is
 * then read back with pdfinfo and pdftotext. Image placement is checked directly on the pagination
 * function.
 */
#include "corbane/printing/pagination.h"
#include "corbane/printing/printpreviewdialog.h"
#include "support/modal.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

class PrintPreview : public testing::Test
{
protected:
    /// Adds lines until they run on to a third page.
    void SetUp() override
    {
        // The page size has to be set before the loop: without one the document stays a single
        // page and the loop would not end. It comes from the dialog itself, so that the document
        // breaks where the preview will.
        document.setPageSize(CPrintPreviewDialog(QImage()).getPrinterPageSize());
        while (document.pageCount() < 3) {
            lines.append(QString("Line%1").arg(lines.size()));
            document.setPlainText(lines.join('\n'));
        }
    }

    QStringList lines;
    QTextDocument document;
};

TEST_F(PrintPreview, PagesAndZoomsWithinBounds)
{
    CPrintPreviewDialog dialog(&document);
    auto* edit = dialog.findChild<QLineEdit*>("pageEdit");
    const auto button = [&](const char* name) { return dialog.findChild<QPushButton*>(name); };
    // Types over the old number, confirms it and returns what the field then holds, which is the
    // page really reached.
    const auto enterPage = [&](const QString& keys) {
        edit->selectAll();
        QTest::keyClicks(edit, keys);
        QTest::keyClick(edit, Qt::Key_Return);
        return edit->text();
    };
    dialog.show();

    EXPECT_EQ(dialog.findChild<QLabel*>("pageLabel")->text(), "/ 3");
    EXPECT_FALSE(button("prevButton")->isEnabled());
    // The second digit is not taken in a document of 3 pages, so "21" leaves page 2. Numbers
    // outside the range go to the nearest end: 0 to page 1, and 9 to page 3.
    EXPECT_EQ(enterPage("21"), "2");
    EXPECT_EQ(enterPage("0"), "1");
    EXPECT_EQ(enterPage("9"), "3");
    EXPECT_FALSE(button("nextButton")->isEnabled());
    button("prevButton")->click();
    EXPECT_EQ(edit->text(), "2");

    const auto* zoom = dialog.findChild<QComboBox*>();
    EXPECT_EQ(zoom->currentText(), "60%");
    // Two steps lead from 60% to 20%, which is the lowest, so the button turns itself off there.
    button("zoomOutButton")->click();
    button("zoomOutButton")->click();
    EXPECT_EQ(zoom->currentText(), "20%");
    EXPECT_FALSE(button("zoomOutButton")->isEnabled());
}

TEST_F(PrintPreview, PrintsEveryLineOnceOnThreeA4Pages)
{
    const QString pdf = support::scratchPath("printed.pdf");
    support::whenModal<QPrintDialog>([&](QPrintDialog& dialog) {
        // With a file name set, the printer writes a PDF and needs no device. The callback has to
        // be in place before print() opens its modal dialog.
        dialog.printer()->setOutputFileName(pdf);
        dialog.done(QDialog::Accepted);
    });
    CPrintPreviewDialog(&document).print();

    const QString info = support::run("pdfinfo", {pdf}).output.simplified();
    EXPECT_TRUE(info.contains("Pages: 3")) << qPrintable(info);
    EXPECT_TRUE(info.contains("595 x 842 pts (A4)")) << qPrintable(info);
    // simplified() turns line ends and page breaks into single spaces, and no line contains a
    // space itself. The comparison therefore finds a line that is lost, doubled or out of order
    // where two pages meet.
    EXPECT_EQ(support::run("pdftotext", {pdf, "-"}).output.simplified(), lines.join(' ').toUtf8());
}

TEST(Pagination, CentresAnImageAndScalesOnlyDown)
{
    const auto placed = [](QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        return corbane::paginate({image}, QRect(10, 20, 100, 200)).first().boundingRect();
    };
    // The small image keeps its size: x = 10 + (100 - 50) / 2 = 35 and y = 20 + (200 - 50) / 2 =
    // 95. The wide one is reduced to a quarter, 100 by 50, which fills the width and is centred in
    // the height.
    EXPECT_EQ(placed({50, 50}), QRect(35, 95, 50, 50));
    EXPECT_EQ(placed({400, 200}), QRect(10, 95, 100, 50));

    const QSize landscape = CPrintPreviewDialog(QImage(), nullptr, true).getPrinterPaperSize();
    EXPECT_GT(landscape.width(), landscape.height());
}

} // namespace
