/*
 * Encodes the rows of each table into a stream of a compound file, with strings replaced by their
 * numbers in one shared pool. Encoding the rows is what fills the pool, so the two pool streams
 * can be written only after the last table, and the commit comes last because the storage is
 * transacted.
 */
#include "transformfile.h"

#include "platform/storage/compoundfile.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

namespace msitest {
namespace {

constexpr std::uint32_t kMode = platform::STGM_READWRITE | platform::STGM_SHARE_EXCLUSIVE
                                | platform::STGM_CREATE | platform::STGM_TRANSACTED;
constexpr std::uint32_t kUtf8CodePage = 65001;

/// The characters that a table's stream name packs, six bits each.
int packedCharacter(QChar c)
{
    // A character's position is its six-bit value, from 0 for '0' to 63 for '_'; any other
    // character gives -1 and is stored unpacked.
    static const QString characters =
        QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz._");
    return int(characters.indexOf(c));
}

/// A table's stream name as a package's storage has it: a mark, then two characters in each unit
/// where both can be packed.
QString tableStreamName(const QString& table)
{
    QString name(QChar(0x4840));
    for (qsizetype index = 0; index < table.size(); ++index) {
        const int first = packedCharacter(table[index]);
        if (first < 0) {
            name += table[index];
            continue;
        }
        const int second = index + 1 < table.size() ? packedCharacter(table[index + 1]) : -1;
        if (second < 0) {
            name += QChar(char16_t(0x4800 + first));
            continue;
        }
        // For "Fi", F is 15 and i is 44, which gives 0x3800 + 15 + 44 * 64 = 0x430F. Pairs end at
        // 0x47FF and single characters at 0x483F, so neither can be mistaken for the other or for
        // the mark 0x4840.
        name += QChar(char16_t(0x3800 + first + (second << 6)));
        ++index;
    }
    return name;
}

void appendLittleEndian(QByteArray& bytes, std::uint32_t value, int size)
{
    for (int index = 0; index < size; ++index)
        bytes.append(char((value >> (8 * index)) & 0xFF));
}

/// The transform's own strings, numbered from 1 in the order they are first used.
class StringPool
{
public:
    std::uint32_t idOf(const QString& text)
    {
        if (const auto found = m_ids.constFind(text); found != m_ids.cend())
            return *found;
        m_strings.append(text);
        // The size after appending is the number, so the first string gets 1 and 0 stays free for
        // an empty cell.
        return m_ids[text] = std::uint32_t(m_strings.size());
    }

    QByteArray pool() const
    {
        QByteArray bytes;
        appendLittleEndian(bytes, kUtf8CodePage, 4);
        for (const QString& text : m_strings) {
            // The length counts UTF-8 bytes, not characters, because data() joins the strings
            // without separators and a reader cuts them apart by these lengths: "Ärzte" counts 6.
            appendLittleEndian(bytes, std::uint32_t(text.toUtf8().size()), 2);
            appendLittleEndian(bytes, 1, 2);
        }
        return bytes;
    }

    QByteArray data() const
    {
        QByteArray bytes;
        for (const QString& text : m_strings)
            bytes += text.toUtf8();
        return bytes;
    }

private:
    QStringList m_strings;
    QHash<QString, std::uint32_t> m_ids;
};

/// Numbers are stored with their sign bit turned over, so that 0 stands for none.
QByteArray cellBytes(const Cell& cell, StringPool& strings)
{
    // A ShortNumber of 7 becomes 0x8007, stored as the bytes 07 80. A string's first use here also
    // adds it to the pool.
    QByteArray bytes;
    if (const QString* text = std::get_if<QString>(&cell))
        appendLittleEndian(bytes, strings.idOf(*text), 2);
    else if (const ShortNumber* number = std::get_if<ShortNumber>(&cell))
        appendLittleEndian(bytes, std::uint32_t(number->value) ^ 0x8000, 2);
    else if (const LongNumber* number = std::get_if<LongNumber>(&cell))
        appendLittleEndian(bytes, std::uint32_t(number->value) ^ 0x80000000u, 4);
    else
        appendLittleEndian(bytes, 0, 2);
    return bytes;
}

bool writeStream(platform::IStorage& root, const QString& name, const QByteArray& bytes)
{
    // Only the root storage is transacted; compound-file streams do not support that mode.
    auto stream = root.createStream(name, kMode & ~platform::STGM_TRANSACTED);
    return stream && (*stream)->write(bytes.constData(), std::uint32_t(bytes.size())) == 0;
}

} // namespace

bool writeTransform(const QString& path, const QList<TableRows>& tables)
{
    auto root = platform::CompoundFile::create(path, kMode);
    if (!root)
        return false;
    StringPool strings;
    for (const TableRows& table : tables) {
        QByteArray bytes;
        for (const TransformRow& row : table.rows) {
            appendLittleEndian(bytes, row.mask, 2);
            for (const Cell& cell : row.cells)
                bytes += cellBytes(cell, strings);
        }
        if (!writeStream(*root->get(), tableStreamName(table.table), bytes))
            return false;
    }
    return writeStream(*root->get(), tableStreamName("_StringPool"), strings.pool())
           && writeStream(*root->get(), tableStreamName("_StringData"), strings.data())
           && (*root)->commit() == 0;
}

} // namespace msitest
