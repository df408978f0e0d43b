#include "editorfixture.h"

#include "styleapi/corvix.h"
#include "support/modal.h"
#include "support/resources.h"
#include "support/wait.h"

#include <QApplication>
#include <QLabel>

namespace editortest {
namespace {

QString textOf(QWidget& box)
{
    QStringList texts;
    for (const QLabel* label : box.findChildren<QLabel*>())
        texts << label->text();
    return texts.join('\n');
}

} // namespace

void answerBox(CCommonMessageBox::StandardButton answer, QStringList* texts)
{
    support::whenModal<CCommonMessageBox>([answer, texts](CCommonMessageBox& box) {
        if (texts)
            texts->append(textOf(box));
        box.done(answer);
    });
}

EditorFixture::EditorFixture(const QByteArray& cards, QSize openingSize)
    : phone(cards)
    , m_openingSize(openingSize)
{}

void EditorFixture::SetUp()
{
    ASSERT_TRUE(support::loadResourceLibrary("Tessaly_Kavrel"));
    ASSERT_TRUE(QApplication::setStyle(corvix::kStyleKey));
}

void EditorFixture::TearDown()
{
    // The editor's threads end with it; the application's style changes only once they have, as
    // a thread that makes a picture reads the application's settings that a new style writes.
    support::dropWaitingAnswers();
    editor.reset();
    qApp->setStyleSheet({});
    QApplication::setStyle("Fusion");
}

CMEE& EditorFixture::open(AMessage* message, int creationMode)
{
    const int readsBefore = phone.readsFinished;
    const bool hasContacts = phone.contacts.GetContactCount() > 0;
    editor = std::make_unique<CMEE>(&phone.context, creationMode, nullptr);
    EXPECT_TRUE(editor->SetPhone(&phone.phone));
    EXPECT_TRUE(editor->SetMessage(message));
    editor->SetMMSSupported(true);
    if (m_openingSize.isValid())
        editor->resize(m_openingSize);
    editor->show();
    // Opening reads the contacts again, in the background.
    if (hasContacts) {
        EXPECT_TRUE(support::waitUntil([&] { return phone.readsFinished > readsBefore; }));
    }
    support::processPendingEvents();
    return *editor;
}

} // namespace editortest
