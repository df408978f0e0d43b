#include "tessaly/view/viewfixture.h"

#include "support/modal.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>

using testing::HasSubstr;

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
    selectMessages(chosen[0]);
    for (const QString& part : chosen.mid(1))
        selectMessagesToo(part);
    trigger({"File", "Print..."});
    ASSERT_TRUE(support::waitUntil([&] { return QFile(pdf).size() > 0; }));

    const support::Finished text = support::run("pdftotext", {"-layout", pdf, "-"});
    ASSERT_EQ(text.exitCode, 0) << text.errors.constData();
    const QStringList pages = QString::fromUtf8(text.output).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3) << text.output.constData();
    for (int page = 0; page < 3; ++page) {
        EXPECT_THAT(pages[page].toStdString(), HasSubstr("From:"));
        EXPECT_THAT(pages[page].toStdString(), HasSubstr("Sent:"));
        EXPECT_THAT(pages[page].toStdString(), HasSubstr(chosen[page].toStdString()));
    }
}
