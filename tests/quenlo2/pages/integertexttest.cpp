// Whole numbers typed into a page's number field: what is read, what is refused, and the
// message and focus of a refusal.

#include "pagesfixture.h"

#include "quenlo2/environment/environment.h"
#include "quenlo2/pages/datatype/integertext.h"
#include "quenlo2/pages/datatype/textwithmessage.h"

#include "syncdialogs/sheets/kavrelpropertypage.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QLineEdit>

using namespace quenlo2;

// Blanks and tabs around a number are ignored, but anything else beside the digits refuses it, as
// does "-0". The format sets the range: "%sd" stops at 32767, "%d" at 2147483647, and "%u" accepts
// 4294967295, which comes back as -1 because the result is a signed 32-bit value. Of the two texts
// that differ by one leading blank the longer is refused, so the blanks count towards a limit on
// length.
TEST(IntegerText, ReadsWholeNumbersOnlyAndRefusesWhatDoesNotFit)
{
    const struct
    {
        const char* text;
        const char* format;
        std::optional<std::int32_t> value;
    } cases[] = {
        {" 12 ", "%d", 12},
        {"\t-5", "%d", -5},
        {"0", "%d", 0},
        {"  0  ", "%d", 0},
        {"+7", "%d", 7},
        {"12a", "%d", std::nullopt},
        {"", "%d", std::nullopt},
        {"   ", "%d", std::nullopt},
        {"abc", "%d", std::nullopt},
        {"1 2", "%d", std::nullopt},
        {"-0", "%d", std::nullopt},
        {"+", "%d", std::nullopt},
        {"2147483647", "%d", 2147483647},
        {"2147483648", "%d", std::nullopt},
        {"-2147483648", "%ld", std::numeric_limits<std::int32_t>::min()},
        {"99999999999999999999", "%d", std::nullopt},
        {"4294967295", "%u", -1},
        {"4294967296", "%u", std::nullopt},
        {"-5", "%u", std::nullopt},
        {"32767", "%sd", 32767},
        {"32768", "%sd", std::nullopt},
        {"-32768", "%sd", -32768},
        {"                              1", "%d", 1},
        {"                               1", "%d", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" " << c.format);
        EXPECT_EQ(ScanIntegerText(QString::fromLatin1(c.text), QString::fromLatin1(c.format)),
                  c.value);
    }
    // Formatting mirrors the reading: the same 32 bits are written as 4294967295 or as -1,
    // depending on the format alone.
    EXPECT_EQ(FormatIntegerText(-1, u"%u"_qs), u"4294967295"_qs);
    EXPECT_EQ(FormatIntegerText(-1, u"%d"_qs), u"-1"_qs);
}

namespace {

/// A page with one number field, the test page template's edit.
class NumberPage : public syncdialogs::CKavrelPropertyPage
{
public:
    static constexpr std::uint32_t kField = 20681;

    NumberPage()
        : CKavrelPropertyPage(20517)
    {}

    // A value that differs from zero, so that the first "42" in the field proves the load from
    // here.
    std::int32_t value = 42;

protected:
    void RegisterControls() override {}
    // Runs both ways: with save false the value goes into the field, with save true the field is
    // read into the value. The false of a refused text is what UpdateData hands back to its
    // caller.
    bool DoDataExchange(bool save) override
    {
        return DDX_TextWithMessage(*this, save, kField, u"%d"_qs, 20092, 20000, value);
    }
};

class TextWithMessage : public pagestest::PagesTest
{
};

} // namespace

// A refusal must leave the last good number: after " 100 " was accepted, "abc" keeps 100 and does
// not return to 42.
TEST_F(TextWithMessage, ARefusedNumberKeepsTheValueAndShowsTheMessage)
{
    QStringList shown;
    QWidget* owner = nullptr;
    GetEnvironmentControl().SetMessageBoxHook(
        [&](QWidget* boxOwner, const QString& text, const QString& caption, int type) {
            shown << text + u'|' + caption + u'|' + QString::number(type);
            owner = boxOwner;
            return 1;
        });
    // The page is declared before the sheet that refers to it, so it is destroyed after it.
    NumberPage page;
    syncdialogs::CKavrelPropertySheet sheet(nullptr, 20004);
    syncdialogs::AddPageToSheet(sheet, &page);
    // Creating the sheet loads the page, so the field already shows the value without a call of
    // UpdateData.
    ASSERT_TRUE(sheet.Create());
    auto* field = qobject_cast<QLineEdit*>(page.GetDlgItem(NumberPage::kField));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), u"42"_qs);

    field->setText(u" 100 "_qs);
    EXPECT_TRUE(page.UpdateData(true));
    EXPECT_EQ(page.value, 100);
    EXPECT_TRUE(shown.isEmpty());

    field->setText(u"abc"_qs);
    EXPECT_FALSE(page.UpdateData(true));
    EXPECT_EQ(page.value, 100);
    EXPECT_EQ(shown, QStringList{u"Enter a whole number.|Quenlo2|48"_qs});
    EXPECT_EQ(owner, page.window());
}
