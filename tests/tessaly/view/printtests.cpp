/*
 * Prints messages through the view's menu commands into PDF files and reads the text back with
 * pdftotext. The print commands open modal dialogs, so each test registers what to do with a
 * dialog before it triggers the command that opens it. The file is then awaited and converted, and
 * its text is compared with the messages chosen.
 */
#include "tessaly/view/viewfixture.h"

#include "corbane/printing/printpreviewdialog.h"
#include "support/modal.h"
#include "support/process.h"
#include "support/screenshot.h"
#include "support/surroundings.h"
#include "tessaly/model/mms/attachmentfile_text.h"
#include "tessaly/model/mms/messagemms.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>

using testing::HasSubstr;

namespace {

/// The type of a message that the phone has received.
constexpr int kRetrieveConfirmation = 0x84;

} // namespace

TEST_F(TessalyView, PrintsThreeMessagesOnThreePagesOfAPdf)
{
    start();
    const QString pdf = support::scratchPath("messages.pdf");
    support::whenModal<QPrintDialog>([&](QPrintDialog& dialog) {
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog.printer()->setOutputFileName(pdf);
        dialog.done(QDialog::Accepted);
    });
    const QStringList chosen = {"lunch", "landed", "birthday"};
    // The first call makes the selection and the later ones extend it, so that all three messages
    // are printed by one command.
    selectMessages(chosen[0]);
    for (const QString& part : chosen.mid(1))
        selectMessagesToo(part);
    trigger({"File", "Print..."});
    // QFile gives the size 0 for a file that does not exist, so this waits both for its creation
    // and for its first content.
    ASSERT_TRUE(support::waitUntil([&] { return QFile(pdf).size() > 0; }));

    const support::Finished text = support::run("pdftotext", {"-layout", pdf, "-"});
    ASSERT_EQ(text.exitCode, 0) << text.errors.constData();
    // pdftotext ends each page with a form feed. Three pages thus split into four parts, the last
    // one empty, which is skipped.
    const QStringList pages = QString::fromUtf8(text.output).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3) << text.output.constData();
    for (int page = 0; page < 3; ++page) {
        EXPECT_THAT(pages[page].toStdString(), HasSubstr("From:"));
        EXPECT_THAT(pages[page].toStdString(), HasSubstr("Sent:"));
        // Page and choice share an index, so the messages must also be printed in the order in
        // which they were selected.
        EXPECT_THAT(pages[page].toStdString(), HasSubstr(chosen[page].toStdString()));
    }
}

TEST_F(TessalyView, PrintsAMessageWithoutPresentationAcrossThePage)
{
    // As a gateway sends it: a text alone, without a presentation.
    CMessageMMS message;
    message.SetMessageType(kRetrieveConfirmation);
    message.SetSender("www.nowmms.com");
    message.SetSubject("Test from the gateway");
    const QString text = "Sent by the gateway at www.nowmms.com, which answers at once.";
    message.AddAttachmentFile(new CAttachmentFile_Text(text, "t.txt"));
    message.SetContentLoaded(true);
    const QString file = support::scratchPath("gateway.mms");
    ASSERT_EQ(message.SaveToFile(file), 0);
    // Imported before the view starts, so that the message is on the phone when the view first
    // reads it.
    phone.importFiles({file});
    start();
    selectMessages("gateway");

    support::whenModal<CPrintPreviewDialog>([&](CPrintPreviewDialog& preview) {
        support::screenshot(preview, "print-preview-gateway");
        // Leaves the preview without printing; the PDF comes from the separate command below.
        preview.reject();
    });
    trigger({"File", "Print Preview"});

    const QString pdf = support::scratchPath("gateway.pdf");
    support::whenModal<QPrintDialog>([&](QPrintDialog& dialog) {
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog.printer()->setOutputFileName(pdf);
        dialog.done(QDialog::Accepted);
    });
    trigger({"File", "Print..."});
    ASSERT_TRUE(support::waitUntil([&] { return QFile(pdf).size() > 0; }));
    // The -layout option keeps the line breaks of the page, so a text wrapped by a narrow column
    // would not be found as one piece.
    const support::Finished printed = support::run("pdftotext", {"-layout", pdf, "-"});
    ASSERT_EQ(printed.exitCode, 0) << printed.errors.constData();
    // The text on one line of the page's width, not in a narrow column that broke its address.
    EXPECT_THAT(printed.output.toStdString(), HasSubstr(text.toStdString()));
}
