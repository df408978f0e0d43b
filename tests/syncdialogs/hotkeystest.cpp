// Letters taken from the controls' own texts, and Alt+letter moving the focus.

#include "syncdialogs/base/dynamichotkeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace syncdialogs;

TEST(DynamicHotKeys, GivesEachControlAFreeLetterOfItsText)
{
    QWidget owner;
    auto* save = new QPushButton(u"Save"_qs, &owner);
    auto* send = new QPushButton(u"Send"_qs, &owner);
    auto* check = new QCheckBox(u"Silent"_qs, &owner);
    auto* label = new QLabel(u"Name"_qs, &owner);
    label->setProperty(CDynamicHotKeys::kExtendedStyleProperty, CDynamicHotKeys::kAppWindowStyle);
    auto* plainLabel = new QLabel(u"Other"_qs, &owner);
    auto* edit = new QLineEdit(&owner);

    CDynamicHotKeys keys;
    EXPECT_EQ(keys.AssignHotKeys(0), 0); // no owner yet
    keys.Init(&owner);
    EXPECT_EQ(keys.AssignHotKeys(CDynamicHotKeys::kNoCheckButtons), 1);
    EXPECT_EQ(save->text(), u"&Save"_qs);
    EXPECT_EQ(send->text(), u"S&end"_qs);
    EXPECT_EQ(check->text(), u"Silent"_qs); // check buttons excluded
    EXPECT_EQ(label->text(), u"&Name"_qs);
    EXPECT_EQ(plainLabel->text(), u"Other"_qs); // a label without the style takes no part
    EXPECT_EQ(keys.letters(), u"SEN"_qs);

    owner.show();
    QApplication::setActiveWindow(&owner);
    // A label's letter hands the focus to the control after it; a button's only focuses it.
    EXPECT_EQ(keys.HandleSysChar(u'n'), 1);
    EXPECT_TRUE(edit->hasFocus() || QApplication::focusWidget() == edit);
    EXPECT_EQ(keys.HandleSysChar(u'E'), 0);
    EXPECT_EQ(QApplication::focusWidget(), send);
    EXPECT_EQ(keys.HandleSysChar(u'x'), 0);
}

TEST(DynamicHotKeys, AControlThatHasItsLetterKeepsItAndTheLetterIsTaken)
{
    QWidget owner;
    auto* marked = new QPushButton(u"Sa&ve"_qs, &owner);
    auto* ampersand = new QPushButton(u"Save && close"_qs, &owner);
    auto* other = new QPushButton(u"Verify"_qs, &owner);

    CDynamicHotKeys first;
    first.Init(&owner);
    first.AssignHotKeys(0);
    CDynamicHotKeys second;
    second.Init(&owner);
    second.AssignHotKeys(0);
    EXPECT_EQ(marked->text(), u"Sa&ve"_qs);
    EXPECT_EQ(ampersand->text(), u"&Save && close"_qs);
    EXPECT_EQ(other->text(), u"V&erify"_qs);
    EXPECT_EQ(second.letters(), u"VSE"_qs);
}
