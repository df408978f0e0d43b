// The skinned tabbed sheet, offscreen: its layout, page changes, validation and keys.

#include "skinfixture.h"

#include "quenlolv/toolkit/skinmessagebox.h"
#include "quenlolv/toolkit/skinpropertysheet.h"

#include "support/modal.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTest>

using namespace quenlolv;

namespace {

/// A page of a fixed size with two check boxes, which can refuse to be left or entered and
/// answers a validation that the test sets.
class TestPage : public CSkinPropertyPage
{
public:
    // The two boxes are members as well as children of the page. They are destroyed before the
    // QWidget base, so the page never tries to delete them.
    TestPage(const QString& title, QSize size)
        : CSkinPropertyPage(0, title)
        , first(u"First choice"_qs, this)
        , second(u"Second choice"_qs, this)
    {
        resize(size);
        first.setGeometry(10, 10, 150, 20);
        second.setGeometry(10, 40, 150, 20);
    }

    // Only hands back what the test has set. The OK test below uses the sign: -1 keeps the sheet
    // open on this page, 1 shows the message and lets OK go on.
    std::int32_t ValidatePage(QString& message) override
    {
        message = validationMessage;
        return validation;
    }
    bool OnSetActive() override
    {
        // Each callback notes its name before answering, so a refusal is recorded too and tests
        // can compare the order of calls.
        calls << u"set"_qs;
        return entered;
    }
    bool OnKillActive() override
    {
        calls << u"kill"_qs;
        return left;
    }
    bool OnApply() override
    {
        calls << u"apply"_qs;
        return true;
    }
    void OnOK() override { calls << u"ok"_qs; }

    QCheckBox first;
    QCheckBox second;
    std::int32_t validation = 0;
    QString validationMessage;
    bool entered = true;
    bool left = true;
    QStringList calls;
};

class Sheet : public ::testing::Test
{
protected:
    Sheet()
    {
        // The order here gives the tab indexes that the tests use: small 0, large 1, wide 2.
        for (TestPage* page : {&small, &large, &wide})
            sheet.AddPage(page);
    }

    void open(int startPage = 0)
    {
        sheet.SetStartPage(startPage);
        sheet.SetTemplate(InMemoryTemplate());
        ASSERT_TRUE(sheet.Create());
        sheet.show();
        sheet.activateWindow();
        // Focus checks depend on this: QApplication::focusWidget() is null while none of the
        // application's windows is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    }

    void clickTab(int index)
    {
        // The event goes straight to the tab control, so its own coordinates are right and nothing
        // is mapped to the screen.
        QTest::mouseClick(&sheet.tabControl(), Qt::LeftButton, {},
                          sheet.tabControl().tabRect(index).center());
    }

    TestPage small{u"Small"_qs, {200, 100}};
    TestPage large{u"Large"_qs, {300, 220}};
    TestPage wide{u"Wide"_qs, {360, 80}};
    // Comes after the pages so that it is destroyed before them; it holds their addresses from the
    // constructor on.
    CSkinPropertySheet sheet{u"Settings"_qs, nullptr};
};

} // namespace

TEST_F(Sheet, SizesItselfToTheLargestPageAndPlacesItsButtonsOnTheRight)
{
    // There are three pages, so 5 is out of range and the sheet has to fall back to the first
    // page.
    open(5);
    EXPECT_EQ(sheet.GetActivePageIndex(), 0);
    EXPECT_EQ(sheet.GetActivePage(), &small);
    EXPECT_EQ(sheet.windowTitle(), u"Settings"_qs);
    const int header = sheet.tabControl().tabRect(0).height();
    const QRect tabs = sheet.tabControl().geometry();
    EXPECT_EQ(tabs.topLeft(), QPoint(20, 20));
    // The width comes from the wide page and the height from the large one: the common area of 360
    // by 220 belongs to no single page.
    EXPECT_EQ(tabs.size(), QSize(360 + 6, 220 + 20 + 6));
    EXPECT_EQ(sheet.size(), QSize(360 + 6 + 40, 220 + 6 + 100 + header));
    for (TestPage* page : {&small, &large, &wide}) {
        // Hidden pages are checked too: each one is stretched to the common size, not only the
        // page on show.
        EXPECT_EQ(page->size(), QSize(360, 220));
        EXPECT_EQ(page->pos(), QPoint(22, 20 + header + 2));
        EXPECT_EQ(page->backgroundColour(), CSkinPropertySheet::kTabColour);
    }
    EXPECT_TRUE(small.isVisible());
    EXPECT_FALSE(large.isVisible());

    // The row is counted from the bottom edge: a button height of 31 and a margin of 5.
    const int row = sheet.height() - 31 - 5;
    EXPECT_EQ(sheet.button(CSkinPropertySheet::kHelpId).geometry(),
              QRect(sheet.width() - 100 - 5 - 5, row, 100, 31));
    // The step is a button's width of 100 and a gap of 5. In a sheet 406 wide, Help starts at 296,
    // Cancel at 191 and OK at 86.
    EXPECT_EQ(sheet.button(IDCANCEL).x(), sheet.button(CSkinPropertySheet::kHelpId).x() - 105);
    EXPECT_EQ(sheet.button(IDOK).x(), sheet.button(IDCANCEL).x() - 105);
    // Without strings the plain words, with the letters that the sheet's own table gave them.
    EXPECT_EQ(QString(sheet.button(IDOK).text()).remove(u'&'), u"OK"_qs);
    EXPECT_EQ(QString(sheet.button(IDCANCEL).text()).remove(u'&'), u"Cancel"_qs);
    EXPECT_TRUE(sheet.button(IDCANCEL).text().contains(u'&'));
}

TEST_F(Sheet, ChangesPagesOnlyWhenTheOldOneLetsGoAndTheNewOneAgrees)
{
    open();
    clickTab(1);
    EXPECT_EQ(sheet.GetActivePage(), &large);
    EXPECT_FALSE(small.isVisible());
    EXPECT_TRUE(large.isVisible());
    // The whole list is compared, so a second "set" or "kill" for the same change would fail as
    // well.
    EXPECT_EQ(small.calls, (QStringList{u"set"_qs, u"kill"_qs}));

    large.left = false;
    clickTab(2);
    // The click was on tab 2, but the page refused to be left, so the tab control must show index
    // 1 again.
    EXPECT_EQ(sheet.tabControl().currentIndex(), 1);
    EXPECT_TRUE(large.isVisible());

    large.left = true;
    wide.entered = false;
    clickTab(2);
    // The large page had already let go when the wide one refused. The index therefore stays at 1
    // while neither page is visible.
    EXPECT_EQ(sheet.GetActivePageIndex(), 1);
    EXPECT_FALSE(large.isVisible());
    EXPECT_FALSE(wide.isVisible());

    sheet.SelectPage(&small);
    EXPECT_EQ(sheet.GetActivePage(), &small);
    EXPECT_EQ(sheet.tabControl().currentIndex(), 0);
    // This page was never added to the sheet, so selecting it must change nothing.
    TestPage stranger(u"Stranger"_qs, {10, 10});
    sheet.SelectPage(&stranger);
    EXPECT_EQ(sheet.GetActivePage(), &small);
}

TEST_F(Sheet, OkStaysOnARefusedPageAndAppliesEveryPageAfterANotice)
{
    open();
    large.validation = -1;
    large.validationMessage = u"The folder is missing."_qs;
    // Set up before the click, since the message box holds up click() until it is answered.
    support::whenModal<QMessageBox>([](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), u"Large"_qs);
        EXPECT_EQ(box.text(), u"The folder is missing."_qs);
        box.button(QMessageBox::Ok)->click();
    });
    sheet.button(IDOK).click();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.GetActivePage(), &large);
    // The small page comes before the refusing one and still has not been applied: no page is
    // applied until all of them have been validated.
    EXPECT_FALSE(small.calls.contains(u"apply"_qs));

    // A positive answer is only a notice. Its box has to be closed once, then OK carries on.
    large.validation = 1;
    large.validationMessage = u"Synchronised next time."_qs;
    support::whenModal<QMessageBox>([](QMessageBox& box) { box.button(QMessageBox::Ok)->click(); });
    sheet.button(IDOK).click();
    EXPECT_EQ(sheet.result(), IDOK);
    // The earlier calls differ from page to page, so only the last two are compared. They are
    // expected of the wide page too, which this test never selects.
    for (TestPage* page : {&small, &large, &wide})
        EXPECT_EQ(page->calls.mid(page->calls.size() - 2), (QStringList{u"apply"_qs, u"ok"_qs}));
}

TEST_F(Sheet, TabMovesWithinTheCurrentPage)
{
    open();
    small.first.setFocus();
    QTest::keyClick(&small.first, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &small.second);
    // From the last box the focus wraps to the first instead of going on to the sheet's buttons;
    // Shift+Tab below wraps the other way.
    QTest::keyClick(&small.second, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &small.first);
    QTest::keyClick(&small.first, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), &small.second);
}

TEST_F(Sheet, AltShowsTheButtonsHotKeysAndAPageLetterGoesToThePagesControl)
{
    open();
    // The prefixes are hidden by hand so that the change made by Alt shows, whatever state the
    // buttons opened in.
    for (std::uint32_t id :
         {std::uint32_t(IDOK), std::uint32_t(IDCANCEL), CSkinPropertySheet::kHelpId})
        sheet.button(id).m_hidePrefix = 1;
    QTest::keyClick(&sheet, Qt::Key_Alt);
    for (std::uint32_t id :
         {std::uint32_t(IDOK), std::uint32_t(IDCANCEL), CSkinPropertySheet::kHelpId})
        EXPECT_EQ(sheet.button(id).m_hidePrefix, 0) << id;

    // The page gave its first box the letter F, the second S.
    EXPECT_EQ(small.first.text(), u"&First choice"_qs);
    // Neither text had an ampersand when the page was built, so both letters come from the sheet's
    // and page's own assignment.
    EXPECT_EQ(small.second.text(), u"&Second choice"_qs);
    small.first.setFocus();
    // The key goes to the sheet, not to the page, so the sheet has to pass the letter on. Focus
    // starts on the other box so that a move can be seen.
    QTest::keyClick(&sheet, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), &small.second);
}

TEST(SheetWithoutPages, OpensWithAnEmptyTabControl)
{
    CSkinPropertySheet sheet(u"Empty"_qs, nullptr);
    sheet.SetTemplate(InMemoryTemplate());
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(sheet.tabControl().count(), 0);
    EXPECT_EQ(sheet.GetActivePage(), nullptr);
    EXPECT_EQ(sheet.GetActivePageIndex(), -1);
}

TEST(SkinTabCtrl, IsErasedByTheSystemOnlyInTheClassicLookWithoutPictures)
{
    QStyle* before = QApplication::style();
    // The name is copied now because setStyle() deletes the style it replaces; `before` must not
    // be used after the next change.
    const QString name = before->name();
    CSkinTabCtrl tabs;
    QApplication::setStyle(QStyleFactory::create(u"Windows"_qs));
    EXPECT_TRUE(tabs.ErasesBackground());
    for (int picture = CSkinTabCtrl::kSelectedLeft; picture <= CSkinTabCtrl::kSelectedRight;
         ++picture)
        tabs.m_pictures[picture].LoadFromResource(skintests::skinModule(),
                                                  skintests::picture::kFirstButtonState + picture);
    EXPECT_FALSE(tabs.ErasesBackground());
    tabs.m_pictures[CSkinTabCtrl::kSelectedLeft].Destroy();
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_qs));
    EXPECT_FALSE(tabs.ErasesBackground());
    // The style belongs to the whole application, so it is made anew from its name to keep later
    // tests unaffected.
    QApplication::setStyle(QStyleFactory::create(name));
}
