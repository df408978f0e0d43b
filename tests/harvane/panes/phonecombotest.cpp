#include "harvane/phonepane/phonecombobox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace harvane;

TEST(PhoneComboBox, CutsLongNamesByThreeCharactersAndKeepsTheWholeName)
{
    const QFontMetrics metrics(QFont(u"Roboto"_qs, 9));
    const QString name = u"A phone with a very long friendly name indeed"_qs;
    const QString shown = QellPhoneComboBox::elidedName(name, metrics, 80);
    EXPECT_TRUE(shown.endsWith(u"..."_qs));
    EXPECT_TRUE(name.startsWith(shown.chopped(3)));
    EXPECT_EQ((name.size() - (shown.size() - 3)) % 3, 0);
    EXPECT_EQ(QellPhoneComboBox::elidedName(u" Short "_qs, metrics, 80), u"Short"_qs);
    EXPECT_EQ(QellPhoneComboBox::elidedName(name, metrics, -10), u"..."_qs);

    QellPhoneComboBox box;
    box.resize(120, 20);
    box.addItem(QString());
    box.setItemData(0, name, Qt::ToolTipRole);
    box.setItemText(0, name);
    const QString narrow = box.itemText(0);
    box.resize(400, 20);
    QResizeEvent wider(QSize(400, 20), QSize(120, 20));
    QCoreApplication::sendEvent(&box, &wider);
    EXPECT_GT(box.itemText(0).size(), narrow.size());
    QResizeEvent taller(QSize(400, 40), QSize(400, 20));
    box.setItemText(0, u"x"_qs);
    QCoreApplication::sendEvent(&box, &taller);
    EXPECT_EQ(box.itemText(0), u"x"_qs);
}

/// A phone names itself: markup in its name is shown as it stands, in the box's tool tip and in
/// that of its entry in the list.
TEST(PhoneComboBox, ToolTipsShowTheNameAsItIs)
{
    const QString name = u"<b>Ada</b> & co"_qs;
    QellPhoneComboBox box;
    box.addItem(name);
    box.setItemData(0, name, Qt::ToolTipRole);
    box.setToolTip(name);
    box.show();
    const auto tipAt = [](QWidget* widget, const QPoint& place) {
        QHelpEvent help(QEvent::ToolTip, place, widget->mapToGlobal(place));
        QCoreApplication::sendEvent(widget, &help);
        return QToolTip::text();
    };
    const QString shown = tipAt(&box, QPoint(5, 5));
    EXPECT_TRUE(shown.contains(name.toHtmlEscaped())) << shown.toStdString();
    EXPECT_FALSE(shown.contains(u"<b>"_qs));

    box.showPopup();
    QWidget* list = box.view()->viewport();
    const QPoint entry = box.view()->visualRect(box.model()->index(0, 0)).center();
    EXPECT_TRUE(tipAt(list, entry).contains(name.toHtmlEscaped()));
    box.hidePopup();
}

TEST(PhoneComboBox, FinishingTheEditReportsBothNamesAndEscapeReportsNothing)
{
    QellPhoneComboBox box;
    box.addItem(u"Ada"_qs);
    box.setToolTip(u"Ada"_qs);
    QSignalSpy changed(&box, &QellPhoneComboBox::itemChanged);

    box.editCurrentItem();
    ASSERT_FALSE(box.nameEditor()->isHidden());
    EXPECT_EQ(box.nameEditor()->text(), u"Ada"_qs);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(box.nameEditor(), &escape);
    EXPECT_TRUE(box.nameEditor()->isHidden());
    EXPECT_TRUE(changed.isEmpty());

    box.editCurrentItem();
    emit box.nameEditor()->editingFinished();
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.first().at(1).toString(), u"Ada"_qs);
    EXPECT_EQ(changed.first().at(2).toString(), u"Ada"_qs);

    box.editCurrentItem();
    box.nameEditor()->setText(u"Ada's"_qs);
    emit box.nameEditor()->editingFinished();
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed.last().at(2).toString(), u"Ada's"_qs);
    EXPECT_EQ(box.toolTip(), u"Ada's"_qs);
    EXPECT_EQ(box.itemData(0, Qt::ToolTipRole).toString(), u"Ada's"_qs);
}

TEST(PhoneComboBox, TheEditorLiesBesideTheEntrysIcon)
{
    QPixmap plug(16, 16);
    plug.fill(Qt::blue);
    QellPhoneComboBox box;
    box.addItem(QIcon(plug), u"Ada"_qs);
    box.addItem(u"Babbage"_qs);
    box.resize(150, 22);
    box.show();

    QStyleOptionComboBox option;
    option.initFrom(&box);
    const QRect field = box.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                    QStyle::SC_ComboBoxEditField, &box);
    box.editCurrentItem();
    const QRect withIcon = box.nameEditor()->geometry();
    EXPECT_GE(withIcon.left(), field.left() + box.iconSize().width());
    EXPECT_EQ(withIcon.right(), field.right());
    EXPECT_EQ(withIcon.height(), field.height());

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(box.nameEditor(), &escape);
    box.setCurrentIndex(1);
    box.editCurrentItem();
    EXPECT_EQ(box.nameEditor()->geometry().left(), field.left());
}

TEST(PhoneComboBox, TheNameCannotHoldWhatAFileNameCannot)
{
    QellPhoneComboBox box;
    box.addItem(u"Ada"_qs);
    box.editCurrentItem();
    QLineEdit* editor = box.nameEditor();
    editor->clear();
    for (const QChar character : u"a/b:c*d?e\"f<g>h|i\\j\uFF1Fk"_qs) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(editor, &key);
    }
    EXPECT_EQ(editor->text(), u"abcdefghijk"_qs);
    editor->clear();
    QTest::keyClicks(editor, QString(60, u'x'));
    EXPECT_EQ(editor->text().size(), QellPhoneComboBox::kMaximumNameLength);
}

TEST(PhoneComboBox, EnablesItselfAgainOnlyWhenItWasEnabledAndHoldsAPhone)
{
    struct Case
    {
        bool enabledBefore;
        int items;
        bool twice;
        bool enabledAfter;
    };
    const Case cases[] = {
        {true, 1, false, true},
        {false, 1, false, false},
        {true, 0, false, false},
        {true, 1, true, false},
    };
    for (const Case& c : cases) {
        QellPhoneComboBox box;
        for (int i = 0; i < c.items; ++i)
            box.addItem(u"Ada"_qs);
        box.setEnabled(c.enabledBefore);
        box.startDisable();
        if (c.twice)
            box.startDisable();
        EXPECT_FALSE(box.isEnabled());
        box.doEnable();
        EXPECT_EQ(box.isEnabled(), c.enabledAfter);
    }
}
