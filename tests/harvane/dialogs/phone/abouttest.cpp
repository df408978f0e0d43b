/*
 * Opens the about dialog and, from it, the system information dialog twice, checking the version
 * texts and that the information is the same at each opening. The information dialog belongs to
 * the about dialog and gathers its text in the background, so the test first waits for that to end
 * and keeps the text for comparison.
 */
#include "harvane/base/util.h"
#include "harvane/dialogs/about/aboutdialog.h"
#include "harvane/dialogs/about/systeminfodialog.h"
#include "harvane/widgets/customqtextedit.h"
#include "support/modal.h"
#include "support/wait.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace harvane;

TEST(AboutDialog, NamesTheBuildAndShowsTheSameSystemInformationEachTime)
{
    QellAboutDialog about(nullptr);
    EXPECT_EQ(about.ui.versionLabel->text(), u"[version 1.0.0]"_qs);
    EXPECT_EQ(about.ui.appLabel->text(), u"[Kavrel Harvane]"_qs);
    EXPECT_TRUE(
        about.ui.copyrightLabel->text().contains(u"<br/><br/>This product contains MPEG"_qs));
    EXPECT_EQ(about.contentFrame->size(), QSize(535, 297));

    QellSystemInfoDialog* information = about.systemInfoDialog;
    ASSERT_TRUE(support::waitUntil([&] { return !information->enumerating; }));
    // The name is qualified to pick the label that comes from the generated form class.
    EXPECT_EQ(information->Ui::QellSystemInfoDialogClass::appLabel->text(),
              u"[Kavrel Harvane 1.0.0, ]"_qs);
    const QString text = information->systemInfoTextEdit->toPlainText();
    EXPECT_TRUE(text.startsWith(u"[Ashcombe:]\n[Version 7.1.0]"_qs)) << text.toStdString();

    int shown = 0;
    // One handler is registered for each expected opening, before exec starts. Each closes the
    // dialog it is given, and the counter proves that both ran.
    for (int time = 0; time < 2; ++time) {
        support::whenModal<QellSystemInfoDialog>([&](QellSystemInfoDialog& dialog) {
            EXPECT_EQ(&dialog, information);
            EXPECT_EQ(dialog.systemInfoTextEdit->toPlainText(), text);
            ++shown;
            dialog.buttonAccept->click();
        });
    }
    QTimer::singleShot(0, &about, [&] {
        about.uiButtons.buttonSystemInfo->click();
        about.uiButtons.buttonSystemInfo->click();
        about.uiButtons.buttonAccept->click();
    });
    EXPECT_EQ(about.exec(), QDialog::Accepted);
    EXPECT_EQ(shown, 2);
}
