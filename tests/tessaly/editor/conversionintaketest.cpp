/*
 * Drops two clips on the editor at once and checks that a single answer in the conversion dialog
 * serves both. Handlers for the modal windows are installed before the drop, one filling in the
 * first conversion dialog and one counting whatever else asks. After the conversions have ended,
 * the slides are searched for the resulting files.
 */
#include "corbane/dialogs/commonmessagebox.h"
#include "editorfixture.h"
#include "support/media.h"
#include "support/modal.h"
#include "support/wait.h"
#include "tessaly/conversion/conversiondialog.h"
#include "tessaly/conversion/conversionprogressdialog.h"
#include "tessaly/editor/content/contentviewmms.h"
#include "tessaly/model/mms/attachmentfile.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/mms/messageslide.h"
#include "tessaly/model/utils/messageutils.h"

#include <QCheckBox>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class ConversionIntake : public editortest::EditorFixture
{
protected:
    // Looked up anew on each call and null when the editor's content is of another kind, so it is
    // used only after `open` with a multimedia message.
    CMEE_ContentViewMMS* view() const
    {
        return qobject_cast<CMEE_ContentViewMMS*>(editor->GetContentView());
    }
    CMessageMMS* message() const { return qobject_cast<CMessageMMS*>(editor->GetMessage()); }
};

TEST_F(ConversionIntake, ConvertsEveryFurtherClipWithTheOptionsChosenForAll)
{
    open(CMessageUtils::CreateNewMMS(&phone.manager));
    const support::Clip large{2, {640, 480}, 15, true, {}};
    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(support::makeClip("first.mp4", large)),
                     QUrl::fromLocalFile(support::makeClip("second.mp4", large))});

    int dialogs = 0;
    support::whenModal<AMEE_ConversionDialog>([&](AMEE_ConversionDialog& dialog) {
        ++dialogs;
        auto* forAll = dialog.findChild<QCheckBox*>("mp_checkUseWithAll");
        auto* convert = dialog.findChild<QPushButton*>("mp_buttonConvert");
        if (!forAll || !convert) {
            ADD_FAILURE() << "the video dialog lacks its options";
            // Closes the dialog even when its controls are missing; otherwise it would stay open
            // and hold up the test.
            dialog.reject();
            return;
        }
        // The box must be ticked before the click, as the click ends the dialog and its choices
        // then apply to the second clip too.
        forAll->setChecked(true);
        convert->click();
    });
    // Nothing more may ask, neither a second dialog nor a question: the next one to come is
    // counted and turned down. The progress of each conversion runs on.
    int asked = 0;
    // Returning false leaves a window alone, here the progress dialogs, which close by themselves.
    // Any other window is counted, dismissed and reported as handled with true, so an unexpected
    // question fails the count below instead of blocking.
    support::offerModalWidgets([&](QWidget& widget) {
        if (qobject_cast<CMEE_ConversionProgressDialog*>(&widget))
            return false;
        ++asked;
        if (auto* box = qobject_cast<CCommonMessageBox*>(&widget))
            box->done(CCommonMessageBox::Cancel);
        else if (auto* dialog = qobject_cast<QDialog*>(&widget))
            dialog->reject();
        return true;
    });
    ASSERT_TRUE(view()->DragEnter(&dropped));
    ASSERT_TRUE(view()->Drop());
    // Before the first dialog appears nothing is converting yet, so `IsConverting` alone could end
    // the wait too early.
    ASSERT_TRUE(support::waitUntil([&] { return dialogs > 0 && !view()->IsConverting(); },
                                   std::chrono::minutes(1)));
    // Lets events still in the queue run, so that a late dialog would be counted before the
    // checks.
    support::processPendingEvents();

    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(asked, 0);
    QStringList clips;
    // Slides without a video are skipped. The list follows the order of the slides, so the clips
    // must also keep the order in which they were dropped.
    for (int index = 0; index < message()->GetSlideCount(); ++index) {
        if (const AAttachmentFile* video =
                message()->GetSlide(index)->GetFile(CMessageSlide::SlotVideo))
            clips << video->GetFilePath();
    }
    EXPECT_EQ(clips, QStringList({"first.3gp", "second.3gp"}));
}

} // namespace
