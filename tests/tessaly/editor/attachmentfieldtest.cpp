/*
 * Drives the attachment field with key presses and watches its selection and signals. The cards
 * behave as whole units: the arrow keys move from one to the next, and Delete only asks for
 * removal through a signal, leaving the message as it is.
 */
#include "tessaly/editor/attachments/attachmentfield.h"
#include "tessaly/model/mms/attachmentfile.h"
#include "tessaly/model/mms/attachmentfile_businesscard.h"
#include "tessaly/model/mms/messagemms.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class AttachmentField : public testing::Test
{
protected:
    // Both cards are in the message before the field receives it. The field is then shown and
    // given the focus for the key presses that follow.
    AttachmentField()
    {
        for (const QString& name : {QString("Alice Whitlow.vcf"), QString("Ben Okafor.vcf")})
            message.AddAttachmentFile(new CAttachmentFile_BusinessCard("BEGIN:VCARD", name));
        field.SetMessage(&message);
        field.resize(300, 80);
        field.show();
        field.setFocus();
    }

    // Unlike `toPlainText`, which turns no-break spaces into ordinary blanks, `selectedText` keeps
    // them. The tests therefore look for U+00A0 here and for a plain blank there.
    QString selected() const { return field.textCursor().selectedText(); }

    CMessageMMS message;
    // Declared after the message, so it is destroyed first and never outlives the message it was
    // given.
    CMEE_AttachmentField field{nullptr};
};

TEST_F(AttachmentField, MovesOverWholeCards)
{
    // A name with blanks is one token, held together by no-break spaces.
    EXPECT_TRUE(field.toPlainText().contains("Alice Whitlow.vcf"));

    QTest::keyClick(&field, Qt::Key_Home);
    EXPECT_TRUE(selected().contains(u"Alice\u00A0Whitlow"));
    QTest::keyClick(&field, Qt::Key_Right);
    EXPECT_TRUE(selected().contains(u"Ben\u00A0Okafor"));
    // Already on the last card, so a further step to the right keeps it selected.
    QTest::keyClick(&field, Qt::Key_Right);
    EXPECT_TRUE(selected().contains(u"Ben\u00A0Okafor"));
    QTest::keyClick(&field, Qt::Key_Left);
    EXPECT_TRUE(selected().contains(u"Alice\u00A0Whitlow"));
}

TEST_F(AttachmentField, DeleteAsksForTheSelectedCardsOnlyAndReturnForTheCommand)
{
    QStringList removed;
    QObject::connect(&field, &CMEE_AttachmentField::RemoveAttachment,
                     [&](AAttachmentFile* file) { removed << file->GetFilePath(); });
    QSignalSpy entered(&field, &CMEE_AttachmentField::EnterKeyPressed);

    QTest::keyClick(&field, Qt::Key_End);
    QTest::keyClick(&field, Qt::Key_Delete);
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed.first(), "Ben Okafor.vcf");
    // Both cards are still there: removing them is left to whoever receives the signal.
    EXPECT_EQ(message.GetAttachments(CMessageMMS::kCardsAndOthers).size(), 2);

    removed.clear();
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Delete);
    EXPECT_GE(removed.size(), 2);

    // The keypad's Enter must not trigger the command; only Return does.
    QTest::keyClick(&field, Qt::Key_Enter);
    EXPECT_EQ(entered.size(), 0);
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(entered.size(), 1);
}

} // namespace
