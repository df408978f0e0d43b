/*
 * Runs the framed file dialog under the test theme and checks where its bands and controls lie,
 * when a frame refuses to run, and what it returns on failure. The fixture owns the skin and the
 * record, and the frames made in the test bodies are given pointers to them. DoModal blocks, so a
 * test first queues an answer with whenModal, which then works on the live window and closes it.
 * The state behind fileDialogState() is shared, so it is reset before and after a test.
 */
#include "controlfixture.h"
#include "skinfixture.h"

#include "ostrel/filedialog/filedialogstate.h"
#include "ostrel/filedialog/filedialogwindow.h"
#include "ostrel/filedialog/zeltfiledlg.h"

#include "support/modal.h"
#include "support/screenshot.h"
#include "support/wait.h"

#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace ostrel;

// The test theme's bar pieces: horizontal caps 10 x 24 and a middle 30 high; vertical caps
// 8 x 10 and a middle of 8 x 4.
constexpr CZeltBarStaticSkinDef kHorizontal{1, 6200, 6201, 6202};
constexpr CZeltBarStaticSkinDef kVertical{0, 6203, 6204, 6205};
// The middle piece, 30 high, outgrows the caps of 24 and so sets the height of a horizontal bar.
constexpr int kHorizontalHeight = 30;
constexpr int kVerticalWidth = 8;

class FileDialogFrame : public ostreltest::ControlTest
{
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        fileDialogState() = {};
        skin.SetSkinDef({kHorizontal, kHorizontal, kHorizontal, kVertical});
        record.lpstrInitialDir = QDir(folder.path()).canonicalPath();
    }

    void TearDown() override
    {
        // An answer that no dialog took up would otherwise be given to a dialog of a later test.
        support::dropWaitingAnswers();
        fileDialogState() = {};
        ControlTest::TearDown();
    }

    QTemporaryDir folder;
    CZeltFileDlgSkin skin;
    OPENFILENAMEW record;
};

TEST_F(FileDialogFrame, LaysTheBandsBehindTheControls)
{
    CZeltFileDlg frame(&CFD_GetSaveFileName, &record);
    frame.SetSkin(&skin);
    support::whenModal<CFileDialogWindow>([&](CFileDialogWindow& window) {
        ASSERT_TRUE(support::waitUntil([&] { return !window.folderPath().isEmpty(); }));
        EXPECT_EQ(frame.topBand()->height(), kHorizontalHeight);
        EXPECT_EQ(frame.navigationBand()->geometry(),
                  QRect(0, kHorizontalHeight, window.width(), kHorizontalHeight));
        EXPECT_EQ(frame.leftBand()->geometry().topLeft(), QPoint(0, 2 * kHorizontalHeight));
        EXPECT_EQ(frame.leftBand()->width(), kVerticalWidth);
        // QRect::bottom() is top plus height minus one, so a band that reaches the window's lower
        // edge ends at height() - 1.
        EXPECT_EQ(frame.leftBand()->geometry().bottom(), window.height() - 1);
        EXPECT_EQ(frame.innerBar()->geometry(),
                  QRect(kVerticalWidth, 0, window.width() - kVerticalWidth, kHorizontalHeight));
        EXPECT_EQ(frame.placeholderOffset(), QPoint(kVerticalWidth, 2 * kHorizontalHeight));

        const QRect standard = window.control(kStandardControls)->geometry();
        // The dialog's own controls start beside the left band and on the navigation band, at (8,
        // 30); the list further down must clear both horizontal bands, at y 60 or more.
        EXPECT_EQ(standard.topLeft(), QPoint(kVerticalWidth, kHorizontalHeight));
        const QWidget* lookIn = window.control(kLookInBox);
        const int lookInMiddle = lookIn->mapTo(&window, lookIn->rect().center()).y();
        EXPECT_NEAR(lookInMiddle, kHorizontalHeight + kHorizontalHeight / 2, 1);
        const QWidget* list = window.control(kViewHost);
        EXPECT_GE(list->mapTo(&window, QPoint()).y(), 2 * kHorizontalHeight);

        window.resize(window.width() + 40, window.height() + 30);
        EXPECT_EQ(frame.navigationBand()->width(), window.width());
        EXPECT_EQ(frame.leftBand()->geometry().bottom(), window.height() - 1);
        support::screenshot(window, u"ostrel-filedialog-frame"_qs);
        window.reject();
    });
    // 2 is IDCANCEL, the result of reject(); a frame that cannot run gives -1 instead.
    EXPECT_EQ(frame.DoModal(), 2);
}

TEST_F(FileDialogFrame, OnlyTheNewestFrameRunsAndOnlyWithASkin)
{
    CZeltFileDlg first(&CFD_GetOpenFileName, &record);
    CZeltFileDlg second(&CFD_GetOpenFileName, &record);
    first.SetSkin(&skin);
    // `first` has a skin, but `second` was made after it, so `first` may no longer run.
    EXPECT_EQ(first.DoModal(), -1);
    EXPECT_EQ(second.DoModal(), -1) << "no skin of its own and no default";

    CZeltFileDlg::SetDefaultSkin(&skin);
    QString chosenName = u"chosen.txt"_qs;
    support::whenModal<CFileDialogWindow>([&](CFileDialogWindow& window) {
        ASSERT_TRUE(support::waitUntil([&] { return !window.folderPath().isEmpty(); }));
        window.setControlText(kNameEdit, chosenName);
        static_cast<QPushButton*>(window.control(IDOK))->click();
    });
    EXPECT_TRUE(CZeltFileDlg::GetSaveFileNameW(&record));
    // The default outlives this test but the skin does not, so the pointer must be cleared.
    CZeltFileDlg::SetDefaultSkin(nullptr);
    EXPECT_EQ(record.lpstrFile, record.lpstrInitialDir + u'/' + chosenName);
}

TEST_F(FileDialogFrame, ADialogThatCannotShowIsAFailureNotACancel)
{
    CZeltFileDlg frame(&CFD_GetOpenFileName, &record);
    frame.SetSkin(&skin);
    ASSERT_TRUE(ostreltest::chooseTheme(u"Absent"_qs));
    bool told = false;
    support::whenModal<QMessageBox>([&](QMessageBox& box) {
        told = true;
        box.accept();
    });
    EXPECT_EQ(frame.DoModal(), -1);
    EXPECT_TRUE(told);
    EXPECT_EQ(CommDlgExtendedError(), CDERR_LOADRESFAILURE);
}

} // namespace
