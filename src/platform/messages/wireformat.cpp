#include "platform/messages/wireformat.h"

#include <QDataStream>
#include <QIODevice>

#include <bit>
#include <concepts>
#include <tuple>
#include <type_traits>

namespace platform::wire {
namespace {

/// The integer of QDataStream's own that `Number` travels as.
template<typename Number>
using StreamInteger =
    std::conditional_t<std::is_signed_v<Number>,
                       std::tuple_element_t<std::bit_width(sizeof(Number)) - 1,
                                            std::tuple<qint8, qint16, qint32, qint64>>,
                       std::tuple_element_t<std::bit_width(sizeof(Number)) - 1,
                                            std::tuple<quint8, quint16, quint32, quint64>>>;

/// Writes numbers little-endian, and texts as QDataStream does.
class Writer
{
public:
    Writer()
        : m_stream(&m_bytes, QIODevice::WriteOnly)
    {
        m_stream.setVersion(QDataStream::Qt_6_0);
        m_stream.setByteOrder(QDataStream::LittleEndian);
    }

    template<std::integral Number>
    Writer& operator<<(Number value)
    {
        m_stream << StreamInteger<Number>(value);
        return *this;
    }

    Writer& operator<<(const QString& text)
    {
        m_stream << text;
        return *this;
    }

    Writer& operator<<(WindowHandle handle) { return *this << handle.value(); }

    Writer& operator<<(const ReceiverDescription& receiver)
    {
        return *this << receiver.handle << std::int64_t(receiver.processId) << receiver.className
                     << receiver.title << receiver.parent;
    }

    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    QDataStream m_stream;
};

/// Reads what Writer wrote; once anything is missing or damaged, every later read fails too.
class Reader
{
public:
    explicit Reader(const QByteArray& bytes)
        : m_stream(bytes)
    {
        m_stream.setVersion(QDataStream::Qt_6_0);
        m_stream.setByteOrder(QDataStream::LittleEndian);
    }

    template<typename Value>
    std::optional<Value> read()
    {
        if constexpr (std::is_integral_v<Value>) {
            StreamInteger<Value> value = 0;
            m_stream >> value;
            return good() ? std::optional(Value(value)) : std::nullopt;
        } else {
            Value value;
            m_stream >> value;
            return good() ? std::optional(std::move(value)) : std::nullopt;
        }
    }

    std::optional<WindowHandle> handle()
    {
        const auto value = read<std::uint32_t>();
        return value ? std::optional(WindowHandle(*value)) : std::nullopt;
    }

    std::optional<ReceiverDescription> description()
    {
        ReceiverDescription receiver;
        const auto handle = this->handle();
        const auto processId = read<std::int64_t>();
        const auto className = read<QString>();
        const auto title = read<QString>();
        const auto parent = this->handle();
        if (!parent)
            return std::nullopt;
        receiver.handle = *handle;
        receiver.processId = *processId;
        receiver.className = *className;
        receiver.title = *title;
        receiver.parent = *parent;
        return receiver;
    }

    /// True when everything was read, and nothing is left over.
    bool atEnd() const { return good() && m_stream.atEnd(); }

private:
    bool good() const { return m_stream.status() == QDataStream::Ok; }

    QDataStream m_stream;
};

template<typename Value>
std::optional<Value> whole(const Reader& reader, std::optional<Value> value)
{
    return reader.atEnd() ? value : std::nullopt;
}

bool carriesMessage(Kind kind)
{
    return kind == Kind::Post || kind == Kind::Broadcast || kind == Kind::Send;
}

bool carriesHandle(Kind kind)
{
    return kind != Kind::Broadcast;
}

bool isKnown(std::uint8_t kind)
{
    return kind >= std::uint8_t(Kind::Post) && kind <= std::uint8_t(Kind::List);
}

} // namespace

QByteArray encodeRequest(const Request& request)
{
    Writer writer;
    writer << std::uint8_t(request.kind);
    if (carriesHandle(request.kind))
        writer << request.handle;
    if (carriesMessage(request.kind))
        writer << request.message << request.wParam << request.lParam;
    return writer.bytes();
}

std::optional<Request> decodeRequest(const QByteArray& bytes)
{
    Reader reader(bytes);
    const auto kind = reader.read<std::uint8_t>();
    if (!kind || !isKnown(*kind))
        return std::nullopt;

    Request request;
    request.kind = Kind(*kind);
    if (carriesHandle(request.kind))
        request.handle = reader.handle().value_or(WindowHandle());
    if (carriesMessage(request.kind)) {
        request.message = reader.read<std::uint32_t>().value_or(0);
        request.wParam = reader.read<std::uint64_t>().value_or(0);
        request.lParam = reader.read<std::int32_t>().value_or(0);
    }
    return whole(reader, std::optional(request));
}

QByteArray encodeTaken(bool taken)
{
    return (Writer() << std::uint8_t(taken)).bytes();
}

std::optional<bool> decodeTaken(const QByteArray& bytes)
{
    Reader reader(bytes);
    const auto taken = reader.read<std::uint8_t>();
    return whole(reader, taken ? std::optional(*taken != 0) : std::nullopt);
}

QByteArray encodeResult(std::optional<std::int64_t> result)
{
    Writer writer;
    writer << std::uint8_t(result.has_value());
    if (result)
        writer << *result;
    return writer.bytes();
}

std::optional<std::optional<std::int64_t>> decodeResult(const QByteArray& bytes)
{
    Reader reader(bytes);
    const auto present = reader.read<std::uint8_t>();
    if (!present)
        return std::nullopt;
    std::optional<std::int64_t> result;
    if (*present)
        result = reader.read<std::int64_t>();
    return whole(reader, std::optional(result));
}

QByteArray encodeDescription(const std::optional<ReceiverDescription>& description)
{
    Writer writer;
    writer << std::uint8_t(description.has_value());
    if (description)
        writer << *description;
    return writer.bytes();
}

std::optional<std::optional<ReceiverDescription>> decodeDescription(const QByteArray& bytes)
{
    Reader reader(bytes);
    const auto present = reader.read<std::uint8_t>();
    if (!present)
        return std::nullopt;
    std::optional<ReceiverDescription> description;
    if (*present)
        description = reader.description();
    return whole(reader, std::optional(description));
}

QByteArray encodeListPage(const ListPage& page)
{
    Writer writer;
    writer << std::uint8_t(page.complete) << std::uint32_t(page.receivers.size());
    for (const ReceiverDescription& receiver : page.receivers)
        writer << receiver;
    return writer.bytes();
}

std::optional<ListPage> decodeListPage(const QByteArray& bytes)
{
    Reader reader(bytes);
    const auto complete = reader.read<std::uint8_t>();
    const auto count = reader.read<std::uint32_t>();
    if (!count)
        return std::nullopt;

    ListPage page;
    page.complete = *complete != 0;
    for (std::uint32_t index = 0; index < *count; ++index) {
        const auto receiver = reader.description();
        if (!receiver)
            return std::nullopt;
        page.receivers.push_back(*receiver);
    }
    return whole(reader, std::optional(page));
}

} // namespace platform::wire
