#include "harvane/mainwindow/mainwindow.h"

#include <gtest/gtest.h>

using namespace harvane;

TEST(CallNotification, TheTitleNamesTheCallerAndTheNumber)
{
    struct Case
    {
        QString name;
        QString number;
        QString title;
    };
    const Case cases[] = {
        {u"Ada"_qs, u"+15550100"_qs, u"Ada  +15550100 is calling"_qs},
        {QString(), u"+15550100"_qs, u"  +15550100 is calling"_qs},
        {u"Ada"_qs, u"  "_qs, u"Ada  Private number is calling"_qs},
        {u"Bartholomew-Fitzgerald Smith"_qs, u"0015550100"_qs,
         u"Bartholomew-Fit... Smith  0015550100 is calling"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QellMainWindow::callTitle(c.name, c.number), c.title) << c.name.toStdString();
}
