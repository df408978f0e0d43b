/*
 * Runs the delete and export dialogs under the workspace's style and checks their answers through
 * the child widgets, found by object name. The widgets are set directly, and the result is read
 * from exec() or from dateRange().
 */
#include "almery/dialogs/confirmdeldialog.h"
#include "almery/dialogs/exportdialog.h"
#include "almery/widgets/dateeditpopup.h"
#include "styleapi/corvix.h"
#include "support/screenshot.h"

#include <QApplication>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

/// The dialogs as the workspace shows them.
class WorkspaceLook : public testing::Test
{
protected:
    // The style belongs to the whole application, so it is set only when no theme style is in
    // place yet, and it stays for later tests.
    WorkspaceLook()
    {
        if (!corvix::themeStyle(*QApplication::style()))
            QApplication::setStyle(corvix::kStyleKey);
    }
};

// The click is queued before exec() because exec() blocks; the dialog's own event loop then
// delivers it. The button must exist, as the pointer is used unchecked.
int runAndPress(QDialog& dialog, const char* button)
{
    QTimer::singleShot(0, &dialog,
                       [&dialog, button] { dialog.findChild<QPushButton*>(button)->click(); });
    return dialog.exec();
}

TEST_F(WorkspaceLook, ConfirmDeletionAnswersOccurrenceSeriesOrCancel)
{
    CConfirmDelDialog dialog(nullptr, true);
    // One character over the limit: 71 are cut to 70 plus dots, while the 70 further down are
    // followed directly by the closing quote.
    dialog.setEntryName(QString(71, 'x'));
    const QString question = dialog.findChild<QLabel*>("labelConfirmDelete")->text();
    EXPECT_TRUE(question.contains(QString(70, 'x') + "...\"")) << qPrintable(question);
    dialog.show();
    support::screenshot(dialog, "almery-confirm-deletion");
    dialog.hide();

    EXPECT_EQ(runAndPress(dialog, "buttonOK"), CConfirmDelDialog::Occurrence);
    dialog.findChild<QRadioButton*>("radioSeries")->setChecked(true);
    EXPECT_EQ(runAndPress(dialog, "buttonOK"), CConfirmDelDialog::Series);
    EXPECT_EQ(runAndPress(dialog, "buttonCancel"), CConfirmDelDialog::Cancelled);

    dialog.setEntryName(QString(70, 'y'));
    EXPECT_TRUE(
        dialog.findChild<QLabel*>("labelConfirmDelete")->text().contains(QString(70, 'y') + "\""));
}

TEST_F(WorkspaceLook, ExportRangeKeepsTheStartBeforeTheEnd)
{
    CExportDialog dialog;
    const QDate first(2026, 3, 10);
    dialog.setDateRange(first, first.addDays(-5));
    QDate from;
    QDate to;
    dialog.dateRange(from, to);
    EXPECT_EQ(to, first.addDays(-5)) << "the range is shown as given";

    auto* start = dialog.findChild<CDateEditPopup*>("dateEditFrom");
    auto* end = dialog.findChild<CDateEditPopup*>("dateEditTo");
    // When an edit makes the two dates cross, the edited one stands and the other moves one day
    // beyond it. A start of 20 April pushes the end from 1 to 21 April, and an end of 5 April then
    // pulls the start back to 4 April. Equal dates do not cross, so nothing moves.
    end->setDate(QDate(2026, 4, 1));
    start->setDate(QDate(2026, 4, 20));
    dialog.dateRange(from, to);
    EXPECT_EQ(from, QDate(2026, 4, 20));
    EXPECT_EQ(to, QDate(2026, 4, 21));

    end->setDate(QDate(2026, 4, 5));
    dialog.dateRange(from, to);
    EXPECT_EQ(from, QDate(2026, 4, 4));

    start->setDate(QDate(2026, 4, 5));
    dialog.dateRange(from, to);
    EXPECT_EQ(to, QDate(2026, 4, 5)) << "one day is a range";
    dialog.show();
    support::screenshot(dialog, "almery-export-range");
}

} // namespace
