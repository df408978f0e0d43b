/*
 * Writes a vCard file with one card for each row, has the sync-roundtrip program carry it, and
 * compares the cards in the store and on the second phone with what the rows expect. The row's
 * index ties the two halves together: family name and value are both computed from it, so
 * `expectKindRows` finds the cards that `carryKindRows` made without sharing any state but the
 * folder. Expected and actual lines pass through the same normal form, so the order and case of
 * kinds do not count, while values must match exactly.
 */
#include "kindtrip.h"

#include "support/files.h"
#include "support/printers.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace support {

namespace {

/// The kinds of a property's parameters, each `TYPE=` list counted as its tokens.
QStringList kindsOf(const QString& parameters)
{
    // `TYPE=work,voice;FAX` gives FAX and WORK: the prefix is cut, the list split, `VOICE` dropped
    // and the rest sorted. A parameter of another name stays whole as a kind of its own, so an
    // unexpected one shows up as a difference.
    QStringList kinds;
    for (const QString& parameter : parameters.split(u';', Qt::SkipEmptyParts)) {
        const QString value =
            parameter.startsWith(u"TYPE="_qs, Qt::CaseInsensitive) ? parameter.mid(5) : parameter;
        for (const QString& kind : value.split(u',', Qt::SkipEmptyParts)) {
            if (kind.compare(u"VOICE"_qs, Qt::CaseInsensitive) != 0)
                kinds << kind.toUpper();
        }
    }
    kinds.sort();
    return kinds;
}

/// A card line in the compared form.
QString comparedLine(const QString& line)
{
    // The first colon ends the head, so a value with colons of its own, such as a URL, stays
    // whole. `tel;type=work,voice;fax:+44 700 001` becomes `TEL;FAX;WORK:+44 700 001`.
    const qsizetype colon = line.indexOf(u':');
    const QString head = line.left(colon);
    QStringList parts{head.section(u';', 0, 0).toUpper()};
    parts << kindsOf(head.section(u';', 1));
    return parts.join(u';') + u':' + line.mid(colon + 1);
}

bool isCompared(const QString& line)
{
    // These lines belong to the card, not to the property under test. `UID` and `REV` are not in
    // the cards made here, so one added on the way must not count as a difference.
    static const QStringList kLeftOut = {u"BEGIN"_qs, u"END"_qs, u"VERSION"_qs, u"FN"_qs,
                                         u"N"_qs,     u"UID"_qs, u"REV"_qs};
    return !kLeftOut.contains(line.section(u':', 0, 0).section(u';', 0, 0).toUpper());
}

QString cardOf(const QString& family, const QStringList& lines)
{
    // Both texts go in with one `arg` call, so a `%1` inside a card line is not taken for a
    // placeholder.
    return u"BEGIN:VCARD\r\nVERSION:3.0\r\nN:%1;Kind;;;\r\nFN:Kind %1\r\n%2\r\nEND:VCARD\r\n"_qs
        .arg(family, lines.join(u"\r\n"_qs));
}

} // namespace

QString kindRowFamily(int index)
{
    return u"Row%1"_qs.arg(index);
}

QString kindRowValue(const KindRow& row, int index)
{
    // Only the property's name picks the form of the value, as in `EMAIL` from `EMAIL;HOME`; the
    // comparison is case-sensitive, so rows write it in capitals.
    const QString name = QString::fromLatin1(row.phone).section(u';', 0, 0);
    if (name == u"EMAIL")
        return u"row%1@example.org"_qs.arg(index);
    if (name == u"URL")
        return u"http://example.org/row%1"_qs.arg(index);
    if (name == u"ADR")
        return u";;%1 High Street;London;;SW1 1AA;UK"_qs.arg(index);
    if (name == u"X-SIP")
        return u"sip:row%1@example.org"_qs.arg(index);
    // The index is padded to three digits: row 7 gets `+44 700 007`.
    return u"+44 700 %1"_qs.arg(index, 3, 10, QChar(u'0'));
}

QString kindLine(const char* line, const QString& value)
{
    // An empty side expects no compared line at all, which is also what joining an empty list
    // gives in `expectKindRows`.
    if (!*line)
        return {};
    return comparedLine(QString::fromLatin1(line) + u':' + value);
}

QMap<QString, QStringList> kindLinesByFamily(const QString& file)
{
    QMap<QString, QStringList> cards;
    // Line ends are made the same first, or a carriage return would stay at the end of each value
    // and break the comparison.
    const QString text = QString::fromUtf8(readFile(file)).replace(u"\r\n"_qs, u"\n"_qs);
    for (const QString& card : text.split(u"BEGIN:VCARD"_qs, Qt::SkipEmptyParts)) {
        const QStringList lines = card.split(u'\n', Qt::SkipEmptyParts);
        QString family;
        QStringList compared;
        for (const QString& line : lines) {
            // `N:Row3;Kind;;;` gives the family `Row3`, the key of the map.
            if (line.startsWith(u"N:"_qs))
                family = line.mid(2).section(u';', 0, 0);
            else if (isCompared(line))
                compared << comparedLine(line);
        }
        compared.sort();
        // A piece without a family name is left out, and of two cards with the same family the
        // later one stays.
        if (!family.isEmpty())
            cards.insert(family, compared);
    }
    return cards;
}

void carryKindRows(const QString& path, std::span<const KindRow> rows,
                   std::span<const QStringList> together, const QString& folder)
{
    QString cards;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const int row = int(index);
        cards += cardOf(kindRowFamily(row), {QString::fromLatin1(rows[index].phone) + u':'
                                             + kindRowValue(rows[index], row)});
    }
    // These cards get the families `Together0`, `Together1` and so on, apart from the rows' names,
    // so `expectKindRows` passes over them.
    for (std::size_t index = 0; index < together.size(); ++index)
        cards += cardOf(u"Together%1"_qs.arg(index), together[index]);
    const QString input = QDir(folder).filePath(u"kinds.vcf"_qs);
    writeFile(input, cards.toUtf8());
    const Finished carried = run(QCoreApplication::applicationDirPath() + u"/sync-roundtrip"_qs,
                                 {path, input, QDir(folder).filePath(u"out"_qs)});
    ASSERT_EQ(carried.exitCode, 0) << carried.output.constData() << carried.errors.constData();
}

void expectKindRows(const QString& folder, std::span<const KindRow> rows)
{
    const QDir out(QDir(folder).filePath(u"out"_qs));
    const QMap<QString, QStringList> store = kindLinesByFamily(out.filePath(u"middle.vcf"_qs));
    const QMap<QString, QStringList> back = kindLinesByFamily(out.filePath(u"last.vcf"_qs));
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const KindRow& row = rows[index];
        const QString family = kindRowFamily(int(index));
        const QString value = kindRowValue(row, int(index));
        // Names the row in a failure message; the loop goes on, so one run reports each row that
        // differs.
        SCOPED_TRACE(row.phone);
        const QString stored = kindLine(row.store, value);
        const QString returned = kindLine(row.back, value);
        // The list is joined, so a card that came back with two lines fails and shows both.
        EXPECT_EQ(store.value(family).join(u" | "_qs), stored);
        EXPECT_EQ(back.value(family).join(u" | "_qs), returned);
    }
}

QString tripKindRows(const QString& path, std::span<const KindRow> rows,
                     std::span<const QStringList> together)
{
    const QString folder = scratchPath(u"kinds"_qs);
    // The carrying comes first, as it makes the files in `out` that the check reads.
    carryKindRows(path, rows, together, folder);
    expectKindRows(folder, rows);
    return folder;
}

} // namespace support
