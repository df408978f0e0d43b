/*
 * Drives a label with a popup menu, a time validator and an editable combo box, and checks what
 * each shows or answers. The label cases share one helper, which clicks the label, copies the
 * menu's entries and its marked entry, and closes the menu again. The validator is called directly
 * with a table of inputs. The combo case then checks that this same kind of validator sits on the
 * line edit once the popup has closed.
 */
#include "almery/widgets/customeditablecombo.h"
#include "almery/widgets/selectorlabel.h"
#include "almery/widgets/timevalidator.h"
#include "support/wait.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using support::waitUntil;

struct MenuSeen
{
    QStringList entries;
    QString marked;
};

/// Clicks the label, and notes and closes the menu that it opens. The menu is read once, as soon as
/// its loop runs, so that nothing but the label has touched it.
MenuSeen openMenu(CSelectorLabel& label)
{
    MenuSeen seen;
    auto* menu = label.findChild<QMenu*>();
    // The reading is set up before the click, because the menu's loop runs inside the click. The
    // zero timer puts it off from aboutToShow until that loop turns.
    const auto shown = QObject::connect(menu, &QMenu::aboutToShow, menu, [&seen, menu] {
        QTimer::singleShot(0, menu, [&seen, menu] {
            for (QAction* action : menu->actions())
                seen.entries.append(action->text());
            if (menu->activeAction())
                seen.marked = menu->activeAction()->text();
            menu->close();
        });
    });
    QTest::mouseClick(&label, Qt::LeftButton);
    QObject::disconnect(shown);
    return seen;
}

TEST(SelectorLabel, OffersTenYearsAroundTheShownOne)
{
    CSelectorLabel label;
    label.setSelectorType(CSelectorLabel::YearSelector);
    label.setText(u"2009"_qs);
    label.show();
    QSignalSpy aborted(&label, &CSelectorLabel::Sig_selectionAborted);
    const MenuSeen seen = openMenu(label);
    // Five years before the shown one to four after it: 2009 - 5 = 2004 and 2009 + 4 = 2013.
    EXPECT_EQ(seen.entries.first(), u"2004");
    EXPECT_EQ(seen.entries.last(), u"2013");
    EXPECT_EQ(seen.marked, u"2009");
    // Closing the menu without a choice counts as an abort.
    EXPECT_EQ(aborted.size(), 1);

    label.setText(u"no year"_qs);
    // A text that is no number counts as year 0, so the first entry is 0 - 5 = -5.
    EXPECT_EQ(openMenu(label).entries.first(), u"-5");
}

TEST(SelectorLabel, FindsTheMonthByTheStartOfItsName)
{
    CSelectorLabel label;
    label.setSelectorType(CSelectorLabel::MonthSelector);
    label.show();
    label.setText(u"Septe…"_qs);
    const MenuSeen seen = openMenu(label);
    EXPECT_EQ(seen.entries.size(), 12);
    EXPECT_EQ(seen.marked, u"September");
    label.setText({});
    // An empty text still gets a mark, on the last month.
    EXPECT_EQ(openMenu(label).marked, u"December");

    QSignalSpy started(&label, &CSelectorLabel::Sig_selectionStarted);
    QTest::mouseClick(&label, Qt::RightButton);
    EXPECT_TRUE(started.isEmpty());
}

TEST(TimeValidator, TakesTimesAsTheyAreTyped)
{
    struct Case
    {
        const char* input;
        int position;
        QValidator::State state;
        const char* output;
        int outputPosition;
    };
    // The validator fills in the text and moves the cursor: "7 :  " with the cursor at 1 becomes
    // "07:00" with the cursor at 3, past the colon.
    const Case cases[] = {
        {"7 :  ", 1, QValidator::Intermediate, "07:00", 3},
        {"25:  ", 2, QValidator::Invalid, "25:00", 2},
        {"12:6 ", 4, QValidator::Intermediate, "12:06", 5},
        {"12:60", 5, QValidator::Invalid, "12:60", 5},
        {"  :  ", 0, QValidator::Intermediate, "00:00", 0},
        {"12:34", 5, QValidator::Acceptable, "12:34", 5},
    };
    const CTimeValidator validator;
    for (const Case& c : cases) {
        // Both arguments are changed by the call, so each case works on its own copies.
        QString text = QLatin1StringView(c.input);
        int position = c.position;
        EXPECT_EQ(validator.validate(text, position), c.state) << c.input;
        EXPECT_EQ(text, QLatin1StringView(c.output)) << c.input;
        EXPECT_EQ(position, c.outputPosition) << c.input;
    }
}

TEST(CustomEditableCombo, IsReadOnlyWhileItsListIsOpen)
{
    CCustomEditableCombo combo;
    combo.addItems({u"08:00"_qs, u"08:30"_qs});
    combo.setEditable(true);
    combo.show();
    combo.showPopup();
    EXPECT_FALSE(combo.isEditable());
    combo.hidePopup();
    // The combo may become editable again only after hidePopup has returned, so the test waits for
    // it.
    ASSERT_TRUE(waitUntil([&] { return combo.isEditable(); }));
    EXPECT_EQ(combo.lineEdit()->inputMask(), u"00:00"_qs);
    EXPECT_NE(qobject_cast<const CTimeValidator*>(combo.lineEdit()->validator()), nullptr);
}

} // namespace
