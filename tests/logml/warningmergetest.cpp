// Repeated warnings of a long log, counted and merged as they are appended and as they are read
// back, against a walk that compares every warning with every later one.

#include "logfixture.h"

#include "logml/logreader.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace logml;

namespace {

/// What merging may change of an element.
struct Fields
{
    std::int16_t type;
    QString title;
    QString text1;
    QString text2;
    std::int32_t code;

    bool operator==(const Fields&) const = default;
};

void PrintTo(const Fields& fields, std::ostream* out)
{
    *out << fields.type << " " << fields.title.toStdString() << " | " << fields.text1.toStdString()
         << " | " << fields.code;
}

std::vector<Fields> fieldsOf(const CLogObjectPtrArray& log)
{
    std::vector<Fields> fields;
    for (int index = 0; index < log.GetSize(); ++index) {
        const CLogObject& entry = *log.GetAt(index);
        fields.push_back(
            {entry.m_nType, entry.m_strTitle, entry.m_strText1, entry.m_strText2, entry.m_nValue3});
    }
    return fields;
}

/// The result of merging, found by comparing each warning left with every later one.
struct Merged
{
    std::vector<Fields> elements;
    int merged = 0;
    int distinct = 0;
};

Merged mergedPairwise(std::vector<Fields> elements, bool relabel)
{
    std::vector<std::size_t> warnings;
    for (std::size_t index = 0; index < elements.size(); ++index) {
        if (elements[index].type == kLogWrn)
            warnings.push_back(index);
    }
    Merged result;
    for (std::size_t i = 0; i < warnings.size(); ++i) {
        Fields& first = elements[warnings[i]];
        for (std::size_t j = i + 1; j < warnings.size(); ++j) {
            Fields& later = elements[warnings[j]];
            if (first.title != later.title || first.text1 != later.text1)
                continue;
            if (first.code == 0)
                first.code = later.code;
            if (relabel) {
                later.type = kLogDbg;
                later.text1 += u"\r\n\r\n"_qs + later.text2 + u"\r\n\r\n0x"_qs
                               + QString::number(std::uint32_t(later.code), 16)
                                     .toUpper()
                                     .rightJustified(8, u'0');
                later.title = u"[ACTWRN] "_qs + later.title;
            }
            warnings.erase(warnings.begin() + std::ptrdiff_t(j--));
            ++result.merged;
        }
    }
    result.elements = std::move(elements);
    result.distinct = int(warnings.size());
    return result;
}

/// A run's log with many warnings: a few titles, each with several first texts, so that equal
/// titles with other first texts are no repeats; codes that are often 0; warnings of the kinds
/// that are not merged; and records with keys and notes without, in between.
void fillWithWarnings(CLogObjectPtrArray& log, int count)
{
    std::mt19937 random(7);
    const auto pick = [&random](int values) { return int(random() % unsigned(values)); };
    const std::int32_t codes[] = {0, 0, 0, 4002, -2147483647 - 1, std::int32_t(0x80300001)};
    const std::int16_t kinds[] = {kLogWrn, kLogWrn, kLogWrn, kLogWrn, kLogWrnDev, kLogWrnUpd};
    for (int index = 0; index < count; ++index) {
        switch (pick(4)) {
        case 0:
            log.Add(element(kLogAdd, u"Contact added"_qs,
                            contactCard(QStringLiteral("Name%1;Given").arg(pick(500))), {},
                            kDataContact));
            break;
        case 1:
            log.Add(element(kLogInf, QStringLiteral("Note %1").arg(pick(3))));
            break;
        default:
            log.Add(element(kinds[pick(6)], QStringLiteral("Warning %1").arg(pick(7)),
                            QStringLiteral("Detail %1").arg(pick(5)),
                            QStringLiteral("Solution %1").arg(index), 0, 0, codes[pick(6)]));
            break;
        }
    }
}

QByteArray written(CLogObjectPtrArray& log, const QTemporaryDir& folder)
{
    const QString path = folder.filePath(u"warnings.lml"_qs);
    if (log.WriteLog(path, u"Warnings"_qs, false) != 0)
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Counts, then merges with relabelling, a list against the pairwise walk over its elements.
void expectMergedPairwise(CLogObjectPtrArray& counted, CLogObjectPtrArray& relabelled)
{
    const std::vector<Fields> before = fieldsOf(counted);
    ASSERT_EQ(fieldsOf(relabelled), before);

    const Merged counting = mergedPairwise(before, false);
    EXPECT_EQ(counted.GetWarningCount(), counting.distinct);
    EXPECT_EQ(fieldsOf(counted), counting.elements);

    const Merged relabelling = mergedPairwise(before, true);
    EXPECT_EQ(relabelled.MergeDuplicateWarnings(true), relabelling.merged);
    EXPECT_EQ(relabelled.GetWarningCount(), relabelling.distinct);
    EXPECT_EQ(fieldsOf(relabelled), relabelling.elements);
}

} // namespace

TEST(WarningMerge, ALongLogCountsAndMergesAsTheWalkOverEveryPairDoes)
{
    CLogObjectPtrArray counted;
    CLogObjectPtrArray relabelled;
    fillWithWarnings(counted, 3000);
    fillWithWarnings(relabelled, 3000);
    expectMergedPairwise(counted, relabelled);
    EXPECT_GT(counted.GetWarningCount(), 20) << "equal titles with other first texts stay apart";
}

TEST(WarningMerge, ALongLogReadBackCountsAndMergesAsTheWalkOverEveryPairDoes)
{
    CLogObjectPtrArray log;
    fillWithWarnings(log, 3000);
    const QTemporaryDir folder;
    const QByteArray bytes = written(log, folder);
    ASSERT_FALSE(bytes.isEmpty());

    CLogObjectPtrArray counted;
    CLogObjectPtrArray relabelled;
    ASSERT_EQ(ReadLog(bytes, counted), 0);
    ASSERT_EQ(ReadLog(bytes, relabelled), 0);
    ASSERT_EQ(counted.GetSize(), log.GetSize());
    // Warnings have no key: they come back after the records, in the order they were written,
    // with their codes where these are above 0, since only those are written.
    std::vector<Fields> writtenWarnings;
    std::vector<Fields> readWarnings;
    for (Fields fields : fieldsOf(log)) {
        fields.code = std::max(fields.code, 0);
        if (fields.type == kLogWrn)
            writtenWarnings.push_back(fields);
    }
    for (const Fields& fields : fieldsOf(counted)) {
        if (fields.type == kLogWrn)
            readWarnings.push_back(fields);
    }
    EXPECT_EQ(readWarnings, writtenWarnings);
    expectMergedPairwise(counted, relabelled);
}

TEST(WarningMerge, WarningsAppendedAfterACountAreCountedUntilTheNextMerge)
{
    CLogObjectPtrArray log;
    log.Add(element(kLogWrn, u"Full"_qs, u"Memory"_qs, {}, 0, 0, 0));
    log.Add(element(kLogWrn, u"Full"_qs, u"Memory"_qs, {}, 0, 0, 0));
    ASSERT_EQ(log.GetWarningCount(), 1);

    log.Add(element(kLogWrn, u"Full"_qs, u"Memory"_qs, {}, 0, 0, 4002));
    log.Add(element(kLogWrn, u"Lost"_qs, u"Cable"_qs, {}, 0, 0, 0));
    EXPECT_EQ(log.GetWarningCount(), 3);
    EXPECT_EQ(log.MergeDuplicateWarnings(true), 1);
    EXPECT_EQ(log.GetWarningCount(), 2);
    EXPECT_EQ(log.GetAt(0)->m_nValue3, 4002) << "the first takes the code of a later repeat";
    EXPECT_EQ(log.GetAt(1)->m_nType, kLogWrn) << "merged before, by the count";
    EXPECT_EQ(log.GetAt(2)->m_nType, kLogDbg);
}
