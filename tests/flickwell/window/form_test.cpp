/*
 * Checks the built form of the main window against fixed expectations: the names and classes of
 * its layouts, which widgets some of them hold, and the size and place of the strip under the
 * memory box. Both tests open the window first, because the objects are looked up in it by name.
 */
#include "windowfixture.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>

#include <utility>

using namespace flickwell;

TEST_F(Window, TheFormsLayoutsHaveTheirNamesAndClasses)
{
    // Pairs the object name of each layout with its class. A change to the form that renames a
    // layout, or gives it another type, has to be made here too.
    const std::pair<const char*, const char*> named[] = {
        {"gridLayout", "QGridLayout"},         {"horizontalLayout", "QHBoxLayout"},
        {"vboxLayout", "QVBoxLayout"},         {"vboxLayout1", "QVBoxLayout"},
        {"hboxLayout", "QHBoxLayout"},         {"hboxLayout1", "QHBoxLayout"},
        {"vboxLayout2", "QVBoxLayout"},        {"gridLayout1", "QGridLayout"},
        {"hboxLayout2", "QHBoxLayout"},        {"hboxLayout3", "QHBoxLayout"},
        {"hboxLayout4", "QHBoxLayout"},        {"hboxLayout5", "QHBoxLayout"},
        {"gridLayout2", "QGridLayout"},        {"vboxLayout3", "QVBoxLayout"},
        {"hboxLayout6", "QHBoxLayout"},        {"gridLayout3", "QGridLayout"},
        {"hboxLayout7", "QHBoxLayout"},        {"hboxLayout8", "QHBoxLayout"},
        {"hboxLayout9", "QHBoxLayout"},        {"gridLayout4", "QGridLayout"},
        {"hboxLayout10", "QHBoxLayout"},       {"hboxLayout11", "QHBoxLayout"},
        {"vboxLayout4", "QVBoxLayout"},        {"hboxLayout12", "QHBoxLayout"},
        {"horizontalLayout_2", "QHBoxLayout"}, {"vboxLayout5", "QVBoxLayout"},
        {"vboxLayout6", "QVBoxLayout"},        {"hboxLayout13", "QHBoxLayout"},
        {"vboxLayout7", "QVBoxLayout"},        {"hboxLayout14", "QHBoxLayout"},
        {"vboxLayout8", "QVBoxLayout"},        {"hboxLayout15", "QHBoxLayout"},
        {"vboxLayout9", "QVBoxLayout"},        {"hboxLayout16", "QHBoxLayout"},
    };
    open();
    for (const auto& [name, className] : named) {
        // Searches for plain objects and not for layouts, so an object of the wrong class is still
        // found and the class check below reports it. A name that is used twice fails the count.
        const QList<QObject*> found = window->findChildren<QObject*>(QString::fromLatin1(name));
        ASSERT_EQ(found.size(), 1) << name;
        // Compares the exact class: a QHBoxLayout would not pass as a QBoxLayout.
        EXPECT_STREQ(found.front()->metaObject()->className(), className) << name;
    }

    // The rows that hold one widget of the form each hold the one they are named for.
    const std::pair<const char*, QWidget*> holders[] = {
        {"hboxLayout", ui().comboBox_Phones},
        {"vboxLayout2", ui().phoneImage},
        {"hboxLayout5", ui().labelimgbuttomshine},
        {"hboxLayout7", ui().TaskLabel},
        {"hboxLayout8", ui().TaskInfoLabel},
        {"hboxLayout10", ui().ScanInfoLabel},
        {"hboxLayout12", ui().frame},
        {"vboxLayout5", ui().stackedWidget},
        {"hboxLayout14", ui().toolButton_Help},
        {"hboxLayout15", ui().widgetPlayerPanel},
        {"hboxLayout16", ui().toolButton_Open},
    };
    for (const auto& [name, widget] : holders) {
        const auto* layout = window->findChild<QLayout*>(QString::fromLatin1(name));
        ASSERT_NE(layout, nullptr) << name;
        // indexOf() gives -1 for a widget that the layout does not hold itself, which includes one
        // that sits in a nested layout.
        EXPECT_GE(layout->indexOf(widget), 0) << name;
    }
}

TEST_F(Window, TheShineIsAnEmptyStripRightBelowTheMemoryBox)
{
    open();
    const QLabel* shine = ui().labelimgbuttomshine;
    ASSERT_NE(shine, nullptr);
    EXPECT_EQ(shine->objectName(), "labelimgbuttomshine");
    // Least and greatest height are both 3, so the strip cannot grow or shrink in height, while
    // its width is left free.
    EXPECT_EQ(shine->minimumSize(), QSize(0, 3));
    EXPECT_EQ(shine->maximumSize(), QSize(QWIDGETSIZE_MAX, 3));
    EXPECT_EQ(shine->alignment(), Qt::Alignment(0x85));
    EXPECT_TRUE(shine->text().isEmpty());

    const QWidget* memoryBox = window->findChild<QWidget*>("memoryBox");
    ASSERT_NE(memoryBox, nullptr);
    // Positions are relative to the parent, so the comparisons below mean something only if both
    // widgets have the same one.
    ASSERT_EQ(shine->parentWidget(), memoryBox->parentWidget());
    EXPECT_TRUE(shine->isVisible());
    EXPECT_EQ(shine->height(), 3);
    // QRect::bottom() is the last row of pixels inside the box, so the first row below it is one
    // further down.
    EXPECT_EQ(shine->y(), memoryBox->geometry().bottom() + 1);
    // Below the box: the strip, then the panel's margin.
    EXPECT_EQ(shine->parentWidget()->height() - memoryBox->geometry().bottom() - 1, 11);
}
