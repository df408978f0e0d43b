#include "virtualphone/foldersync/pairstatetext.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

using namespace virtualphone::foldersync;

namespace {

using Records = std::vector<std::pair<QString, PairRecord>>;

std::optional<Records> read(const QByteArray& text, qsizetype piece)
{
    QBuffer file;
    file.setData(text);
    file.open(QIODevice::ReadOnly);
    Records records;
    const auto take = [&records](QStringView key, const PairRecord& record) {
        records.emplace_back(key.toString(), record);
    };
    if (!readStateText(file, take, piece))
        return std::nullopt;
    return records;
}

QByteArray written(const Records& records)
{
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    StateTextWriter writer(file);
    for (const auto& [key, record] : records)
        writer.add(key, record);
    if (!writer.finish())
        __builtin_trap();
    return file.data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the piece that the file is read by; the rest is the file.
    const qsizetype piece = 1 + data[0] % 61;
    const QByteArray text(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const auto whole = read(text, kStatePiece);
    // Wherever a piece ends, the records are the same, and so is a refusal.
    if (read(text, piece) != whole)
        __builtin_trap();
    const auto take = [](QStringView, const PairRecord&) {};
    readAnyStateText(text, take);
    if (!whole)
        return 0;
    // What was read is written in the same layout, which reads back as it was written.
    const QByteArray once = written(*whole);
    const auto again = read(once, piece);
    if (!again || written(*again) != once)
        __builtin_trap();
    return 0;
}
