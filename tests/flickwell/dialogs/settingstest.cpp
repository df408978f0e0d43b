/*
 * Clicks through the settings dialog by object name and checks what is then stored in the settings
 * and the registry. Nearly all tests build a dialog or a single page, operate its buttons and read
 * the result back; the last one calls the ProgId functions directly. Saving happens on OK, so
 * tests that check stored values end their clicks with okButton. The look is installed before each
 * test.
 */
#include "flickwell/core/base/product.h"
#include "flickwell/dialogs/associations.h"
#include "flickwell/dialogs/dialoghelpers.h"
#include "flickwell/dialogs/settingsdialog.h"
#include "flickwell/dialogs/settingspages.h"
#include "flickwell/dialogs/tooltip.h"
#include "flickwell/fixtures/corefixture.h"
#include "flickwell/theme/look.h"
#include "platform/fileassociations.h"
#include "support/screenshot.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>

using namespace flickwell;

namespace {

class SettingsDialog : public CoreFixture
{
protected:
    void SetUp() override { ASSERT_TRUE(installLook()); }

    // Each call builds a new dialog that has to read the stored state first, so two calls with the
    // same box tick it and then untick it.
    static void toggleAndSave(const char* box)
    {
        CSettingsDialog dialog;
        click(dialog, box);
        click(dialog, "okButton");
    }
};

TEST_F(SettingsDialog, SavesThePhonesChoices)
{
    connectPhone();
    CSettingsDialog dialog;
    dialog.show();
    for (const char* page : {"ctButton", "fButton", "mButton", "aButton", "dButton"}) {
        click(dialog, page);
        support::screenshot(dialog, u"settings-"_qs + page);
    }

    // Visiting all the pages must not count as a change; only the clicks below do.
    EXPECT_FALSE(dialog.memoryChoiceChanged());
    // okButton has to come last, since it saves what the other three chose.
    for (const char* button : {"rb0", "radio_lowQuality", "cBnew2pc", "okButton"})
        click(dialog, button);
    EXPECT_TRUE(dialog.memoryChoiceChanged());
    EXPECT_EQ(files.memoryIndex(), 0);
    EXPECT_EQ(files.quality(), QualityLow);
    // The choice is filed under the id of the connected phone.
    EXPECT_EQ(productSettings().value("Settings/" + files.currentPhoneId() + "/NewToPC").toInt(),
              1);
}

TEST_F(SettingsDialog, OffersOnlyWhatThePhoneCanDo)
{
    // High is requested while Medium is the limit, so the High button is disabled and, with
    // nothing selected, quality() gives -1.
    const QualityPage quality(QualityHigh, QualityMedium);
    EXPECT_FALSE(child(quality, "radio_highQuality")->isEnabled());
    EXPECT_EQ(quality.quality(), -1);

    // Memory 2 is requested in both cases. Here, with the flag set, the page settles on 1; below,
    // with the flag clear and another list, 2 is kept.
    const MemoryPage basic(2, {"DEV", "MMC", "MMC2"}, true);
    EXPECT_EQ(child(basic, "rb1")->text(), "Memory Card (MMC)");
    EXPECT_EQ(basic.memory(), 1);
    EXPECT_EQ(MemoryPage(2, {"DEV", "DEV2", "MMC"}, false).memory(), 2);
}

TEST_F(SettingsDialog, NamesItsPagesAndCaptionsInOrder)
{
    CSettingsDialog dialog;
    const auto* pages = child<QStackedWidget>(dialog, "settingWidget");
    QStringList names;
    for (int index = 0; index < pages->count(); ++index)
        names << pages->widget(index)->objectName();
    // The order fixes the page indexes, for example 2 for mPage and 3 for widget, on which the
    // keyboard test relies.
    EXPECT_EQ(names, QStringList({"ctPage", "fPage", "mPage", "widget", "dPage"}));
    EXPECT_EQ(child<QLabel>(dialog, "vqLabel")->text(), "Video quality");
    EXPECT_EQ(child<QLabel>(dialog, "dLabel")->text(), "Transfers");
    EXPECT_TRUE(child<QLabel>(dialog, "mcfiLabel")->wordWrap());
}

TEST_F(SettingsDialog, HelpPanelIsMadeOnFirstUseAndShowsThePagesHelp)
{
    CSettingsDialog dialog;
    dialog.show();
    // No panel exists until help is first asked for.
    EXPECT_EQ(dialog.findChild<CToolTip*>(), nullptr);
    click(dialog, "helpButton");
    click(dialog, "fButton");
    click(dialog, "helpButton");
    const QList<CToolTip*> panels = dialog.findChildren<CToolTip*>();
    // Help was clicked twice, on different pages, yet there must be one panel, now showing the
    // text of the second page.
    ASSERT_EQ(panels.size(), 1);
    EXPECT_TRUE(panels.front()->findChild<QTextEdit*>()->toPlainText().startsWith(
        "Select folders for storing and scanning"));
}

TEST_F(SettingsDialog, KeysSkipTheMemoryPageWithoutAPhone)
{
    CSettingsDialog dialog;
    click(dialog, "fButton");
    // Starts at fPage, index 1, and has to land on 3, because the memory page at index 2 is passed
    // over without a phone.
    QTest::keyClick(&dialog, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(dialog.findChild<QStackedWidget*>()->currentIndex(), 3);
}

TEST_F(SettingsDialog, ARelativeFolderIsResetAndNothingIsSaved)
{
    CSettingsDialog dialog;
    auto* field = child<QLineEdit>(dialog, "slEdit");
    const QString before = field->text();
    field->setText(".");
    QStringList messages;
    // Collecting has to begin before the clicks, which raise the message.
    confirmMessages(messages);
    click(dialog, "cBavi");
    click(dialog, "okButton");
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(field->text(), before);
    // The box was ticked before OK, so this shows that one bad folder stops the whole save, not
    // just its own field.
    EXPECT_FALSE(isAssociatedToZorv(".avi"));
}

TEST_F(SettingsDialog, MpegStandsForBothSuffixes)
{
    toggleAndSave("cBmpg");
    // One box covers both suffixes, so they have to change together in either direction.
    EXPECT_TRUE(isAssociatedToZorv(".mpg") && isAssociatedToZorv(".mpeg"));
    toggleAndSave("cBmpg");
    EXPECT_FALSE(isAssociatedToZorv(".mpg") || isAssociatedToZorv(".mpeg"));
}

TEST_F(SettingsDialog, UntickingLeavesAnotherProgramsEntry)
{
    toggleAndSave("cBmpg");
    // The first save took both suffixes; .mpeg is now handed to another program before the box is
    // unticked.
    platform::Registry::user().setString("Software\\Classes\\.mpeg", {}, "Other");
    platform::Registry::user().setString("Software\\Classes\\Other\\shell\\Open\\Command", {},
                                         "/bin/cat %1");
    toggleAndSave("cBmpg");
    // Element 0 of the command is the program. The foreign entry must survive although the same
    // box also governs .mpeg.
    EXPECT_EQ(platform::openCommandFor(".mpeg").value(0), "/bin/cat");
}

TEST_F(SettingsDialog, AProgIdOpensItsTypeWithThisProgramUntilItIsUnregistered)
{
    const platform::Registry user = platform::Registry::user();
    const QString progId = "Software\\Classes\\Kavrel.qt";
    registerProgId("Kavrel.qt");
    EXPECT_EQ(user.string(progId), "Kavrel Flickwell");
    EXPECT_EQ(user.string(progId + "\\shell"), "Open");
    EXPECT_EQ(user.string(progId + "\\shell\\Open\\DropTarget", "Clsid"), "");
    // The program path and %1 are quoted separately, so a space in either does not split it into
    // several arguments.
    EXPECT_EQ(user.string(progId + "\\shell\\Open\\Command"),
              '"' + QCoreApplication::applicationFilePath() + "\" \"%1\"");

    unregisterProgId("Kavrel.qt");
    // A missing value reads as nullopt, which differs from an empty string. The subkeys are
    // checked too, so that nothing stays behind below the ProgId.
    EXPECT_EQ(user.string(progId), std::nullopt);
    EXPECT_TRUE(user.subkeys(progId).isEmpty());
}

} // namespace
