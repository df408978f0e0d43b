#include "platform/resources/formatmessage.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

struct Case
{
    const char16_t* format;
    std::vector<MessageArgument> arguments;
    const char16_t* expected;
};

QString format(const Case& test)
{
    return formatMessage(QStringView(test.format),
                         std::span<const MessageArgument>(test.arguments));
}

} // namespace

TEST(FormatMessage, FillsTheConversionsOfTheWindowsPrintf)
{
    const std::vector<Case> cases{
        {u"%s\\%s", {u"C:\\Sync"_s, u"Phone"_s}, u"C:\\Sync\\Phone"},
        {u"%S and %ls and %hs", {u"a"_s, u"b"_s, u"c"_s}, u"a and b and c"},
        {u"%d %i %u", {-5, -5, -5}, u"-5 -5 4294967291"},
        {u"%ld", {std::int64_t(0x1'0000'0005)}, u"5"},
        {u"%08lX", {0xBEEFu}, u"0000BEEF"},
        {u"%04lX", {1}, u"0001"},
        {u"%#x %#o %o", {255, 8, 8}, u"0xff 010 10"},
        {u"%I64d %lld %I64u",
         {std::int64_t(-9'000'000'000), std::int64_t(9'000'000'000),
          std::uint64_t(18'000'000'000'000'000'000u)},
         u"-9000000000 9000000000 18000000000000000000"},
        {u"%hd %hu", {70000, -1}, u"4464 65535"},
        {u"[%5d] [%-5d] [%05d] [%+d] [% d]",
         {42, 42, -42, 42, 42},
         u"[   42] [42   ] [-0042] [+42] [ 42]"},
        {u"[%.3d] [%.0d] [%*d] [%-*d]", {7, 0, 4, 7, 3, 7}, u"[007] [] [   7] [7  ]"},
        {u"[%8s] [%-8s] [%.2s]", {u"Kav"_s, u"Kav"_s, u"Kavrel"_s}, u"[     Kav] [Kav     ] [Ka]"},
        {u"%c%C", {int(u'Ж'), u"Яблоко"_s}, u"ЖЯ"},
        {u"%.2f %e %g %5.1f", {3.14159, 15.0, 0.0001, -2.26}, u"3.14 1.500000e+01 0.0001  -2.3"},
        {u"100%% done", {}, u"100% done"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(format(test), QString::fromUtf16(test.expected))
            << QString::fromUtf16(test.format).toStdString();
}

TEST(FormatMessage, PutsNumberedArgumentsWhereNoConversionFollows)
{
    const std::vector<Case> cases{
        {u"Файл «%1» не найден.", {u"отчёт.txt"_s}, u"Файл «отчёт.txt» не найден."},
        {u"%2 из %1", {3, 10}, u"10 из 3"},
        {u"%1 kB, %1.", {12}, u"12 kB, 12."},
        {u"%10", {1, 2, 3, 4, 5, 6, 7, 8, 9, u"ten"_s}, u"ten"},
        {u"%1 %s", {u"a"_s}, u"a a"},
        {u"%3 stays", {1}, u"%3 stays"},
        {u"%1", {2.5}, u"2.5"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(format(test), QString::fromUtf16(test.expected))
            << QString::fromUtf16(test.format).toStdString();
}

TEST(FormatMessage, LeavesWhatItCannotFillAsWritten)
{
    const std::vector<Case> cases{
        {u"%s and %s", {u"one"_s}, u"one and %s"}, {u"%n%p %", {1, 2}, u"%n%p %"},
        {u"%99999999d", {1}, u"%99999999d"},       {u"%*d", {5}, u"%*d"},
        {u"%d", {u"  -12 apples"_s}, u"-12"},      {u"%s", {-3}, u"-3"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(format(test), QString::fromUtf16(test.expected))
            << QString::fromUtf16(test.format).toStdString();
}

TEST(FormatMessage, TakesArgumentsOfAnyType)
{
    EXPECT_EQ(formatMessage(u"%s: %d of %u", QString("Фото"), 3, 7u), "Фото: 3 of 7");
    EXPECT_EQ(formatMessage(u"%1 (%2)", u"a", QStringView(u"b")), "a (b)");
    EXPECT_EQ(formatMessage(u"no arguments"), "no arguments");
}
