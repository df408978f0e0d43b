#include "platform/messages/wireformat.h"

#include <QtEndian>

#include <cstring>
#include <type_traits>

namespace platform::wire {
namespace {

class Writer
{
public:
    template<typename Number>
    Writer& number(Number value)
    {
        char bytes[sizeof(Number)];
        qToLittleEndian(value, bytes);
        m_bytes.append(bytes, sizeof bytes);
        return *this;
    }

    Writer& text(const QString& value)
    {
        number(std::uint32_t(value.size()));
        for (const QChar unit : value)
            number(unit.unicode());
        return *this;
    }

    Writer& description(const ReceiverDescription& receiver)
    {
        return number(receiver.handle.value())
            .number(std::int64_t(receiver.processId))
            .text(receiver.className)
            .text(receiver.title)
            .number(receiver.parent.value());
    }

    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

/// Reads from the front; once anything is missing every later read fails too.
class Reader
{
public:
    explicit Reader(const QByteArray& bytes)
        : m_bytes(bytes)
    {}

    template<typename Number>
    std::optional<Number> number()
    {
        if (!m_good || m_bytes.size() - m_offset < qsizetype(sizeof(Number)))
            return fail<Number>();
        const Number value = qFromLittleEndian<Number>(m_bytes.constData() + m_offset);
        m_offset += sizeof(Number);
        return value;
    }

    std::optional<QString> text()
    {
        const auto size = number<std::uint32_t>();
        if (!size || (m_bytes.size() - m_offset) / 2 < qsizetype(*size))
            return fail<QString>();
        QString value(qsizetype(*size), Qt::Uninitialized);
        for (QChar& unit : value)
            unit = QChar(*number<char16_t>());
        return value;
    }

    std::optional<WindowHandle> handle()
    {
        const auto value = number<std::uint32_t>();
        return value ? std::optional(WindowHandle(*value)) : std::nullopt;
    }

    std::optional<ReceiverDescription> description()
    {
        ReceiverDescription receiver;
        const auto handle = this->handle();
        const auto processId = number<std::int64_t>();
        const auto className = text();
        const auto title = text();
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
    bool atEnd() const { return m_good && m_offset == m_bytes.size(); }

private:
    template<typename Value>
    std::optional<Value> fail()
    {
        m_good = false;
        return std::nullopt;
    }

    const QByteArray& m_bytes;
    qsizetype m_offset = 0;
    bool m_good = true;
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
    writer.number(std::uint8_t(request.kind));
    if (carriesHandle(request.kind))
        writer.number(request.handle.value());
    if (carriesMessage(request.kind))
        writer.number(request.message).number(request.wParam).number(request.lParam);
    return writer.bytes();
}

std::optional<Request> decodeRequest(const QByteArray& bytes)
{
    Reader reader(bytes);
    const auto kind = reader.number<std::uint8_t>();
    if (!kind || !isKnown(*kind))
        return std::nullopt;

    Request request;
    request.kind = Kind(*kind);
    if (carriesHandle(request.kind))
        request.handle = reader.handle().value_or(WindowHandle());
    if (carriesMessage(request.kind)) {
        request.message = reader.number<std::uint32_t>().value_or(0);
        request.wParam = reader.number<std::uint64_t>().value_or(0);
        request.lParam = reader.number<std::int32_t>().value_or(0);
    }
    return whole(reader, std::optional(request));
}

QByteArray encodeTaken(bool taken)
{
    return Writer().number(std::uint8_t(taken)).bytes();
}

std::optional<bool> decodeTaken(const QByteArray& bytes)
{
    Reader reader(bytes);
    const auto taken = reader.number<std::uint8_t>();
    return whole(reader, taken ? std::optional(*taken != 0) : std::nullopt);
}

QByteArray encodeResult(std::optional<std::int64_t> result)
{
    Writer writer;
    writer.number(std::uint8_t(result.has_value()));
    if (result)
        writer.number(*result);
    return writer.bytes();
}

std::optional<std::optional<std::int64_t>> decodeResult(const QByteArray& bytes)
{
    Reader reader(bytes);
    const auto present = reader.number<std::uint8_t>();
    if (!present)
        return std::nullopt;
    std::optional<std::int64_t> result;
    if (*present)
        result = reader.number<std::int64_t>();
    return whole(reader, std::optional(result));
}

QByteArray encodeDescription(const std::optional<ReceiverDescription>& description)
{
    Writer writer;
    writer.number(std::uint8_t(description.has_value()));
    if (description)
        writer.description(*description);
    return writer.bytes();
}

std::optional<std::optional<ReceiverDescription>> decodeDescription(const QByteArray& bytes)
{
    Reader reader(bytes);
    const auto present = reader.number<std::uint8_t>();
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
    writer.number(std::uint8_t(page.complete)).number(std::uint32_t(page.receivers.size()));
    for (const ReceiverDescription& receiver : page.receivers)
        writer.description(receiver);
    return writer.bytes();
}

std::optional<ListPage> decodeListPage(const QByteArray& bytes)
{
    Reader reader(bytes);
    const auto complete = reader.number<std::uint8_t>();
    const auto count = reader.number<std::uint32_t>();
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
