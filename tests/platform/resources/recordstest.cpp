#include "platform/resources/accelerators.h"
#include "platform/resources/dialogtemplate.h"
#include "platform/resources/menu.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(DialogTemplate, ReadsNumbersInBothFormsAndFillsWhatIsLeftOut)
{
    const auto dialog = readDialogTemplate(R"({"style": 2160591040, "extendedStyle": "0x400000",
        "items": [{"class": "Button", "id": "0xFFFF"}]})");
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->style, 0x80C800C0u);
    EXPECT_EQ(dialog->extendedStyle, 0x400000u);
    EXPECT_EQ(dialog->caption, "");
    EXPECT_EQ(dialog->font.weight, 400);
    EXPECT_EQ(dialog->size, QSize(0, 0));
    ASSERT_EQ(dialog->items.size(), 1u);
    EXPECT_EQ(dialog->items[0].id, 0xFFFF);
    EXPECT_EQ(dialog->items[0].rectangle, QRect());
}

TEST(DialogTemplate, RefusesWhatIsNoDialog)
{
    const char* const texts[]{
        "",
        "[]",
        "{",
        R"({"style": -1})",
        R"({"style": 4294967296})",
        R"({"style": 1.5})",
        R"({"style": "0xZZ"})",
        R"({"caption": 7})",
        R"({"size": [1]})",
        R"({"size": [1, 40000]})",
        R"({"font": "Arial"})",
        R"({"font": {"size": -8}})",
        R"({"items": {}})",
        R"({"items": [7]})",
        R"({"items": [{"id": 1}]})",
        R"({"items": [{"class": "Button", "id": 65536}]})",
        R"({"items": [{"class": "Button", "id": -2}]})",
        R"({"items": [{"class": "Button", "rectangle": [0, 0, 10]}]})",
    };
    for (const char* text : texts)
        EXPECT_FALSE(readDialogTemplate(text).has_value()) << text;
}

TEST(DialogTemplate, TurnsDialogUnitsIntoPixels)
{
    EXPECT_EQ(dialogUnitsToPixels(QPoint(4, 8)), QPoint(6, 13));
    EXPECT_EQ(dialogUnitsToPixels(QSize(188, 62)), QSize(282, 100));
    EXPECT_EQ(dialogUnitsToPixels(QRect(1, 1, 3, 7)), QRect(1, 1, 4, 11));
}

TEST(Menu, ReadsFlagsByNameOrNumberAndRefusesWhatIsNoMenu)
{
    const auto menu = readMenu(R"({"items": [{"text": "A", "id": 5, "flags": 3, "checked": true},
                                             {"text": "B", "popup": true, "help": true}]})");
    ASSERT_TRUE(menu.has_value());
    ASSERT_EQ(menu->items.size(), 2u);
    EXPECT_EQ(menu->items[0].flags, MenuItem::Grayed | MenuItem::Disabled | MenuItem::Checked);
    EXPECT_FALSE(menu->items[0].isPopup());
    EXPECT_TRUE(menu->items[1].isPopup());
    EXPECT_EQ(menu->items[1].flags, std::uint32_t(MenuItem::Help));

    QByteArray deep = R"({"text": "leaf"})";
    for (int level = 0; level < 20; ++level)
        deep = R"({"items": [)" + deep + "]}";
    for (const QByteArray& text :
         {QByteArray(R"({"items": [{"id": -1}]})"), QByteArray(R"({"items": [{"text": 1}]})"),
          QByteArray(R"({"items": [{"checked": "yes"}]})"), QByteArray(R"({"items": 1})"), deep})
        EXPECT_FALSE(readMenu(text).has_value()) << text.toStdString();
}

TEST(Accelerators, ReadKeysByTheirNames)
{
    struct Case
    {
        const char16_t* text;
        std::optional<QKeyCombination> keys;
    };
    const Case cases[]{
        {u"Alt+Left", Qt::AltModifier | Qt::Key_Left},
        {u"ctrl+shift+f12", Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_F12},
        {u"Ctrl + o", Qt::ControlModifier | Qt::Key_O},
        {u"Tab", QKeyCombination(Qt::Key_Tab)},
        {u"F24", QKeyCombination(Qt::Key_F24)},
        {u"Shift+Delete", Qt::ShiftModifier | Qt::Key_Delete},
        {u"7", QKeyCombination(Qt::Key_7)},
        {u"F25", std::nullopt},
        {u"F01", std::nullopt},
        {u"Meta+A", std::nullopt},
        {u"Ctrl+", std::nullopt},
        {u"", std::nullopt},
        {u"Ä", std::nullopt},
    };
    for (const Case& test : cases)
        EXPECT_EQ(readKeyCombination(QStringView(test.text)), test.keys)
            << QString::fromUtf16(test.text).toStdString();

    EXPECT_FALSE(readAccelerators(R"({"accelerators": [{"key": "Alt+Left", "command": 70000}]})"));
    EXPECT_FALSE(readAccelerators(R"({"accelerators": [{"key": "Hyper+X", "command": 1}]})"));
}
