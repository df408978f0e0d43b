// The windows under the suite's style. KAVREL_SCREENSHOTS saves their pictures.

#include "corbane/dialogs/commonbusyprogressdialog.h"
#include "corbane/dialogs/commonmessagebox.h"
#include "corbane/dialogs/commonprogressdialog.h"
#include "corbane/printing/printpreviewdialog.h"
#include "corbane/wizard/commonwizarddialog.h"
#include "styleapi/corvix.h"
#include "support/screenshot.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

using Box = CCommonMessageBox;

// The style belongs to the whole application, so each test puts it on and takes it off again for
// the tests that follow.
class ThemedWindows : public testing::Test
{
protected:
    // setStyle returns null for a style it cannot find. The test body is then skipped, so that no
    // window is judged under the wrong style, but TearDown still runs.
    void SetUp() override { ASSERT_TRUE(QApplication::setStyle(corvix::kStyleKey)); }

    void TearDown() override
    {
        // The application's style sheet is separate from its style and would stay behind if only
        // the style were changed.
        qApp->setStyleSheet({});
        QApplication::setStyle("Fusion");
    }

    /// Also checks that no label or button is cut off by its parent.
    static QImage show(QWidget& window, const QString& name)
    {
        window.show();
        window.activateWindow();
        // An inactive framed window is dimmed, which would change the colours in the picture, so
        // it has to be active before the picture is taken.
        EXPECT_TRUE(support::waitUntil([&] { return window.isActiveWindow(); }));
        support::processPendingEvents();
        for (const QWidget* child : window.findChildren<QWidget*>()) {
            // inherits() also accepts derived classes, so push buttons and tool buttons are
            // covered. Hidden widgets are left out because nobody sees them cut off.
            if (child->isVisible()
                && (child->inherits("QLabel") || child->inherits("QAbstractButton"))) {
                // A widget's geometry is in its parent's coordinates, so it is compared with the
                // parent's own rectangle. Only the direct parent is looked at.
                EXPECT_TRUE(child->parentWidget()->rect().contains(child->geometry()))
                    << qPrintable(name) << ' ' << child->metaObject()->className();
            }
        }
        return support::screenshot(window, name);
    }
};

TEST_F(ThemedWindows, TheFrameHasItsCaptionAndBorder)
{
    QDialog dialog;
    dialog.setWindowTitle("A framed dialog");
    CCommonDialogFrame frame;
    frame.showSizeGrip();
    frame.frameWidget(&dialog);
    frame.showStandardButtons(Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint);
    dialog.resize(364, 150);

    const QImage picture = show(dialog, "frame");
    // The frame claims room through the margins: 30 pixels for the caption at the top and 1 for
    // the border on the other sides. The points below lie halfway down the caption, on the left
    // border and in the contents.
    EXPECT_EQ(dialog.contentsMargins(), QMargins(1, 30, 1, 1));
    EXPECT_EQ(picture.pixelColor(200, 15), QColor(55, 55, 55));
    EXPECT_EQ(picture.pixelColor(0, 100), QColor(67, 114, 126));
    EXPECT_EQ(picture.pixelColor(200, 100), QColor(Qt::white));
    // The window's shape leaves out the corner pixel.
    EXPECT_FALSE(dialog.mask().contains(QPoint(0, 0)));
}

TEST_F(ThemedWindows, TheDialogsHoldTheirContents)
{
    // The checks for the windows in this test are those in show(), so a text long enough to wrap
    // is what puts the layout to the test.
    Box box(Box::Question, "Kavrel Palisade",
            "Delete the 12 selected messages from the phone? They cannot be restored afterwards.",
            Box::Yes | Box::No | Box::Help | Box::CheckBox);
    show(box, "messagebox");
    box.hide();

    CCommonBusyProgressDialog busy("Reading contacts...", "Cancel", true);
    show(busy, "busy");
    busy.hide();

    CCommonProgressDialog progress("Exporting messages", "Cancel", 0, 10);
    progress.setWindowTitle("Export");
    progress.setValue(4);
    show(progress, "progress");

    // The label lives on the stack and is declared before the wizard, so it is destroyed after it.
    // This works only because the wizard does not delete the page it shows.
    QLabel page("The wizard's page");
    CCommonWizardDialog wizard;
    wizard.setHeading("Connect your phone");
    wizard.setProgressbarLabel("Step 1 of 4");
    wizard.setWidget(&page);
    wizard.resize(480, 300);
    show(wizard, "wizard");

    // The preview gets a pointer to the document, so the document is declared first and outlives
    // it.
    const QTextDocument document(QString("A line of a long message.\n").repeated(150));
    CPrintPreviewDialog preview(&document);
    show(preview, "printpreview");
}

} // namespace
