#include "palisade/desktop/fileassociation.h"
#include "palisade/desktop/htmlhelpbrowser.h"
#include "platform/settings.h"
#include "support/actions.h"
#include "support/printers.h"
#include "viewapi/associationcommand.h"

#include <gtest/gtest.h>

namespace {

class Associations : public testing::Test
{
protected:
    viewapi::AssociationCommandPtr create(const QString& extension)
    {
        return viewapi::AssociationCommandPtr(
            associations.createAssociation({extension}, "picture,0", "Messages"));
    }

    QString stored(const QString& key) const { return classes.value(key + "/.").toString(); }

    CFileAssociation associations{"Harvane", "/opt/my suite/Palisade"};
    platform::Settings classes{R"(HKLM\Software\Classes)"};
};

} // namespace

TEST_F(Associations, WriteAndRemoveCommands)
{
    const QUuid view("{DCFE9F94-57A7-47a3-BF32-055264C02DBE}");
    const auto commands = create(".MMS");
    ASSERT_TRUE(commands->addCommand("print", "Print", view, 2, "-x %1"));
    ASSERT_TRUE(commands->addCommand("open", "", view, 1, ""));

    const QString start = R"("/opt/my suite/Palisade" {dcfe9f94-57a7-47a3-bf32-055264c02dbe} )";
    EXPECT_EQ(stored(".MMS"), "HarvaneMessages");
    EXPECT_EQ(stored("HarvaneMessages/DefaultIcon"), "picture,0");
    EXPECT_EQ(stored("HarvaneMessages/shell"), "open");
    EXPECT_EQ(stored("HarvaneMessages/shell/open/Command"), start + R"(1 "%1")");
    EXPECT_EQ(stored("HarvaneMessages/shell/print/Command"), start + "2 -x %1");

    EXPECT_TRUE(commands->removeCommand("print"));
    EXPECT_EQ(stored("HarvaneMessages/shell/print"), "");
    associations.removeAssociation(".MMS", "Messages");
    associations.removeFileType("Messages");
    EXPECT_FALSE(classes.childGroups().contains(".MMS"));
    EXPECT_FALSE(classes.childGroups().contains("HarvaneMessages"));
}

TEST_F(Associations, GiveAnExtensionBackInAnyLetterCase)
{
    classes.setValue(".mms/.", "Other");
    create(".MMS");
    EXPECT_TRUE(associations.isAssociated("Messages", ".Mms"));

    associations.removeAssociation(".MMS", "Contacts");
    EXPECT_EQ(stored(".mms"), "HarvaneMessages");
    associations.removeAssociation(".mms", "Messages");
    EXPECT_EQ(stored(".mms"), "Other");
}

TEST_F(Associations, RememberTenOwnersOnceEach)
{
    for (const int owner : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 5}) {
        classes.setValue(".VMG/.", QString::number(owner));
        create(".VMG");
    }
    EXPECT_EQ(platform::Settings().value("HarvaneAssociationhistory/.VMG").toStringList().join(' '),
              "5 10 9 8 7 6 4 3 2 1");
}

TEST(HelpBrowser, FallsBackToTheEnglishBook)
{
    for (const char* language : {"eng", "fin", ""}) {
        platform::Settings(R"(HKLM\Software\Kavrel\Harvane)")
            .setValue("Current Language", QString(language));
        const auto opens = [](const QString& topic, int command, int data, const QString& page) {
            CHTMLHelpBrowser().showHelp(topic, command, data);
            return support::recordedActions("open").last()["target"].toString().endsWith(
                "/help/Harvane_eng/" + page);
        };
        EXPECT_TRUE(opens("", 0, 0, "index.html")) << language;
        EXPECT_TRUE(opens("/6005.htm", 0, 0, "6005.html")) << language;
        EXPECT_TRUE(opens("", CHTMLHelpBrowser::kShowContext, 6005, "6005.html")) << language;
    }
}
