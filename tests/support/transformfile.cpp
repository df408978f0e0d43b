/*
 * Builds a transform byte by byte and stores it as streams of a compound file. writeTransform and
 * embedTransform differ only in the storage that they hand to writeInto: the root of a new file,
 * or a storage inside an existing package. Encoding the rows fills the string pool as it goes, so
 * the pool's two streams are written after the tables. The storages are transacted, so a commit
 * must follow, and the first step that fails returns false before it.
 */
#include "support/transformfile.h"

#include "platform/codepage.h"
#include "platform/storage/compoundfile.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

namespace msitest {
namespace {

// Callers take flags away where they do not fit: writeStream drops STGM_TRANSACTED, and
// embedTransform drops STGM_CREATE to open the package that is there instead of replacing it.
constexpr std::uint32_t kMode = platform::STGM_READWRITE | platform::STGM_SHARE_EXCLUSIVE
                                | platform::STGM_CREATE | platform::STGM_TRANSACTED;

/// The characters that a table's stream name packs, six bits each.
int packedCharacter(QChar c)
{
    // The position is the packed value: '0' is 0, 'A' is 10, 'a' is 36 and '_' is 63. Any other
    // character gives -1.
    static const QString characters =
        QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz._");
    return int(characters.indexOf(c));
}

/// A stream name as a package's storage has it: two characters in each unit where both can be
/// packed; a table's stream starts with a mark.
QString packedStreamName(const QString& table, bool isTable)
{
    // The mark lies just past the units for single characters, which end at 0x483F, so it cannot
    // be mistaken for one.
    QString name = isTable ? QString(QChar(0x4840)) : QString();
    for (qsizetype index = 0; index < table.size(); ++index) {
        const int first = packedCharacter(table[index]);
        if (first < 0) {
            name += table[index];
            continue;
        }
        const int second = index + 1 < table.size() ? packedCharacter(table[index + 1]) : -1;
        // Also taken for the last character of a name of odd length. The next character, if there
        // is one, gets its own turn in the loop.
        if (second < 0) {
            name += QChar(char16_t(0x4800 + first));
            continue;
        }
        // "AB" is 10 and 11, so it becomes 0x3800 + 10 + (11 << 6) = 0x3ACA. The largest pair
        // gives 0x47FF, right below the units for single characters.
        name += QChar(char16_t(0x3800 + first + (second << 6)));
        ++index;
    }
    return name;
}

QString tableStreamName(const QString& table)
{
    return packedStreamName(table, true);
}

void appendLittleEndian(QByteArray& bytes, std::uint32_t value, int size)
{
    // Bytes above `size` are dropped. cellBytes relies on that for negative short numbers.
    for (int index = 0; index < size; ++index)
        bytes.append(char((value >> (8 * index)) & 0xFF));
}

/// The transform's own strings, numbered from 1 in the order they are first used, in its code
/// page.
class StringPool
{
public:
    explicit StringPool(int codePage)
        : m_codePage(codePage)
    {}

    std::uint32_t idOf(const QString& text)
    {
        if (const auto found = m_ids.constFind(text); found != m_ids.cend())
            return *found;
        // Appended before the size is taken, so the first string gets 1 and 0 stays free for an
        // empty cell.
        m_strings.append(text);
        return m_ids[text] = std::uint32_t(m_strings.size());
    }

    QByteArray pool() const
    {
        QByteArray bytes;
        appendLittleEndian(bytes, std::uint32_t(m_codePage), 4);
        // Each entry is the string's length in encoded bytes, not characters, then a count that is
        // 1 however often the string is used. The entries must keep the order of data(), which has
        // no separators: a reader cuts it up by these lengths.
        for (const QString& text : m_strings) {
            appendLittleEndian(bytes, std::uint32_t(encoded(text).size()), 2);
            appendLittleEndian(bytes, 1, 2);
        }
        return bytes;
    }

    QByteArray data() const
    {
        QByteArray bytes;
        for (const QString& text : m_strings)
            bytes += encoded(text);
        return bytes;
    }

private:
    QByteArray encoded(const QString& text) const
    {
        return platform::encodeText(text, platform::charsetOfCodePage(m_codePage)).value();
    }

    int m_codePage;
    QStringList m_strings;
    QHash<QString, std::uint32_t> m_ids;
};

/// Numbers are stored with their sign bit turned over, so that 0 stands for none.
QByteArray cellBytes(const Cell& cell, StringPool& strings)
{
    // The short number 5 is stored as 0x8005, and -1 as 0x7FFF once only its two low bytes are
    // kept.
    QByteArray bytes;
    if (const QString* text = std::get_if<QString>(&cell))
        appendLittleEndian(bytes, strings.idOf(*text), 2);
    else if (const ShortNumber* number = std::get_if<ShortNumber>(&cell))
        appendLittleEndian(bytes, std::uint32_t(number->value) ^ 0x8000, 2);
    else if (const LongNumber* number = std::get_if<LongNumber>(&cell))
        appendLittleEndian(bytes, std::uint32_t(number->value) ^ 0x80000000u, 4);
    else if (std::holds_alternative<StreamMark>(cell))
        appendLittleEndian(bytes, 1, 2);
    else
        appendLittleEndian(bytes, 0, 2);
    return bytes;
}

bool writeStream(platform::IStorage& root, const QString& name, const QByteArray& bytes)
{
    // Compound files have no transacted streams, so the flag is taken off here. The commit of the
    // storage around it makes the stream last.
    auto stream = root.createStream(name, kMode & ~platform::STGM_TRANSACTED);
    return stream && (*stream)->write(bytes.constData(), std::uint32_t(bytes.size())) == 0;
}

/// The summary information as a property set of one section: the code page, the platform and
/// language, the revision, and the flags, validation in the upper word.
QByteArray summaryStream(const TransformSummary& summary)
{
    constexpr std::uint32_t kShort = 2;
    constexpr std::uint32_t kLong = 3;
    constexpr std::uint32_t kText = 30;
    auto text = [&summary](const QString& value) {
        QByteArray bytes;
        const QByteArray encoded =
            platform::encodeText(value, platform::charsetOfCodePage(summary.codePage)).value()
            + '\0';
        appendLittleEndian(bytes, kText, 4);
        // The length counts the closing zero but not the padding. "Intel;1033" has length 11 and
        // takes 20 bytes with its type and length, so that the next value starts on a multiple of
        // four.
        appendLittleEndian(bytes, std::uint32_t(encoded.size()), 4);
        bytes += encoded;
        while (bytes.size() % 4 != 0)
            bytes += '\0';
        return bytes;
    };
    auto number = [](std::uint32_t type, std::uint32_t value) {
        QByteArray bytes;
        appendLittleEndian(bytes, type, 4);
        appendLittleEndian(bytes, value, 4);
        return bytes;
    };
    // A short value fills four bytes as well, which keeps the values aligned. Validation 1 with
    // suppressed errors 2 gives 0x00010002.
    const QList<std::pair<std::uint32_t, QByteArray>> properties = {
        {1, number(kShort, std::uint32_t(summary.codePage))},
        {7, text(summary.platformAndLanguage)},
        {9, text(summary.revision)},
        {16, number(kLong, (std::uint32_t(summary.validation) << 16) | summary.suppressedErrors)},
    };
    QByteArray index;
    QByteArray values;
    // Offsets count from the start of the section: 8 bytes of size and count, then 8 for each
    // property. With four properties the first value lies at 40 and the second at 48.
    const std::uint32_t start = 8 + 8 * std::uint32_t(properties.size());
    for (const auto& [id, value] : properties) {
        appendLittleEndian(index, id, 4);
        appendLittleEndian(index, start + std::uint32_t(values.size()), 4);
        values += value;
    }
    QByteArray section;
    // The size includes these first 8 bytes.
    appendLittleEndian(section, 8 + std::uint32_t(index.size() + values.size()), 4);
    appendLittleEndian(section, std::uint32_t(properties.size()), 4);
    section += index + values;

    QByteArray bytes;
    appendLittleEndian(bytes, 0xFFFE, 2);
    appendLittleEndian(bytes, 0, 2);
    appendLittleEndian(bytes, 0x00020006, 4);
    bytes += QByteArray(16, '\0');
    appendLittleEndian(bytes, 1, 4);
    // The format identifier of summary information, F29F85E0-4FF9-1068-AB91-08002B27B3D9.
    bytes += QByteArray::fromHex("E0859FF2F94F6810AB9108002B27B3D9");
    // The section's offset, which is the length of the header before it: 2 + 2 + 4 + 16 + 4 + 16 +
    // 4. It changes if a header field does.
    appendLittleEndian(bytes, 48, 4);
    return bytes + section;
}

bool writeInto(platform::IStorage& root, const QList<TableRows>& tables,
               const TransformSummary& summary, const QList<RowStream>& streams)
{
    if (root.setClass(platform::Guid::of("{000C1082-0000-0000-C000-000000000046}")) != 0)
        return false;
    StringPool strings(summary.codePage);
    for (const TableRows& table : tables) {
        QByteArray bytes;
        // Rows follow each other without a length, so a reader finds the next one only if the
        // cells agree with the mask. Nothing here checks that they do.
        for (const TransformRow& row : table.rows) {
            appendLittleEndian(bytes, row.mask, 2);
            for (const Cell& cell : row.cells)
                bytes += cellBytes(cell, strings);
        }
        if (!writeStream(root, tableStreamName(table.table), bytes))
            return false;
    }
    for (const RowStream& stream : streams) {
        if (!writeStream(root, packedStreamName(stream.name, false), stream.data))
            return false;
    }
    // The summary's name is written as it stands, while the pool's two streams are named like
    // tables.
    return writeStream(root, QChar(5) + QStringLiteral("SummaryInformation"),
                       summaryStream(summary))
           && writeStream(root, tableStreamName("_StringPool"), strings.pool())
           && writeStream(root, tableStreamName("_StringData"), strings.data());
}

} // namespace

bool writeTransform(const QString& path, const QList<TableRows>& tables,
                    const TransformSummary& summary, const QList<RowStream>& streams)
{
    auto root = platform::CompoundFile::create(path, kMode);
    return root && writeInto(*root->get(), tables, summary, streams) && (*root)->commit() == 0;
}

bool embedTransform(const QString& package, const QString& name, const QList<TableRows>& tables,
                    const TransformSummary& summary, const QList<RowStream>& streams)
{
    auto root = platform::CompoundFile::open(package, kMode & ~platform::STGM_CREATE);
    if (!root)
        return false;
    // STGM_CREATE stays in the mode here, which asks for a storage of the same name to be
    // replaced. The inner storage is committed before the root, since its commit only hands the
    // changes up to the root.
    auto storage = (*root)->createStorage(name, kMode);
    return storage && writeInto(*storage->get(), tables, summary, streams)
           && (*storage)->commit() == 0 && (*root)->commit() == 0;
}

} // namespace msitest
