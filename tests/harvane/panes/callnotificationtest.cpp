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

TEST(CallNotification, ARingNamesTheCallerBeforeTheLastColon)
{
    struct Case
    {
        QString text;
        QString name;
        QString number;
    };
    const Case cases[] = {
        {u"Ada:+15550100"_qs, u"Ada"_qs, u"+15550100"_qs},
        {u"Dr: Who: +15550100;home"_qs, u"Dr: Who"_qs, u"+15550100"_qs},
        {u":040"_qs, QString(), u"040"_qs},
        {u"Ada"_qs, u"Ada"_qs, QString()},
    };
    for (const Case& c : cases) {
        const auto [name, number] = QellMainWindow::callerOf(c.text);
        EXPECT_EQ(name, c.name) << c.text.toStdString();
        EXPECT_EQ(number, c.number) << c.text.toStdString();
    }
}
