/*
 * Turns messages into bytes and back. A message is one kind byte followed by its fields in a fixed
 * order, little-endian and without names or padding. encode picks a write overload by the
 * message's type, and decode picks a read function by the kind byte, so each such pair must agree
 * on the order and width of its fields. Reader remembers a failure instead of throwing, which lets
 * the read functions run on while decode judges the outcome once at the end.
 */
#include "platform/automation/wire.h"

#include <QtEndian>

#include <cstring>

namespace platform::wire {
namespace {

// These values travel between processes and also index kReaders, so they must stay contiguous and
// in that table's order. A kind added after Release also needs the upper bound in decode raised.
enum class Kind : std::uint8_t {
    Hello = 1,
    Create,
    Call,
    Reply,
    Release,
};

constexpr std::uint32_t kMagic = 0x4B415631; // "KAV1"

class Writer
{
public:
    // The argument's type fixes the width sent, which is why callers cast: a std::uint8_t takes
    // one byte, a std::uint32_t four.
    template<typename Number>
    void number(Number value)
    {
        const auto little = qToLittleEndian(value);
        m_bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
    }

    // The length counts UTF-16 units, not bytes or characters: "ab" is sent as the number 2 in
    // four bytes, then two units of two bytes each, eight bytes in all.
    void text(const QString& value)
    {
        number(std::uint32_t(value.size()));
        for (const QChar unit : value)
            number(unit.unicode());
    }

    void guid(const Guid& value)
    {
        number(value.data1);
        number(value.data2);
        number(value.data3);
        m_bytes.append(reinterpret_cast<const char*>(value.data4.data()), value.data4.size());
    }

    // No length is written, so the reader has to know the size beforehand.
    void bytes(const QByteArray& value) { m_bytes.append(value); }

    // The type byte decides which payload follows, and Empty has none. A by-reference value is
    // sent like the plain one, with only the type byte telling them apart; the pointer itself
    // never travels.
    void value(const Value& value)
    {
        number(std::uint8_t(value.type));
        switch (value.type) {
        case Variant::Type::Empty:
            break;
        case Variant::Type::Int16:
            number(std::int16_t(value.number));
            break;
        case Variant::Type::Bool:
            number(std::uint8_t(value.number != 0));
            break;
        case Variant::Type::Int32:
        case Variant::Type::Int32Reference:
            number(value.number);
            break;
        case Variant::Type::Text:
        case Variant::Type::TextReference:
            text(value.text);
            break;
        case Variant::Type::Object:
            number(std::uint8_t(value.object.owner));
            number(value.object.id);
            break;
        }
    }

    QByteArray take() { return std::move(m_bytes); }

private:
    QByteArray m_bytes;
};

/// Reads what Writer wrote. Every read checks what is left, and the first failure ends all reads.
class Reader
{
public:
    explicit Reader(const QByteArray& bytes)
        : m_bytes(bytes)
    {}

    bool ok() const { return m_ok; }
    bool atEnd() const { return m_at == m_bytes.size(); }

    // Gives 0 once a read has failed, without moving on. On success take() has already stepped
    // past the number, hence the subtraction; memcpy is used because the bytes need not be aligned
    // for Number.
    template<typename Number>
    Number number()
    {
        Number value{};
        if (take(sizeof value))
            std::memcpy(&value, m_bytes.constData() + m_at - sizeof value, sizeof value);
        return qFromLittleEndian(value);
    }

    QString text()
    {
        const auto size = number<std::uint32_t>();
        // Checked before the text is allocated, so a length that the message cannot hold costs no
        // memory. With 10 bytes left, 5 units pass and 6 fail. Halving the remainder avoids
        // doubling size, which could overflow 32 bits.
        if (size > std::uint64_t(m_bytes.size() - m_at) / 2) {
            m_ok = false;
            return {};
        }
        QString value(qsizetype(size), Qt::Uninitialized);
        for (QChar& unit : value)
            unit = QChar(number<std::uint16_t>());
        return value;
    }

    Guid guid()
    {
        Guid value;
        value.data1 = number<std::uint32_t>();
        value.data2 = number<std::uint16_t>();
        value.data3 = number<std::uint16_t>();
        for (auto& byte : value.data4)
            byte = number<std::uint8_t>();
        return value;
    }

    QByteArray bytes(qsizetype size)
    {
        return take(size) ? m_bytes.mid(m_at - size, size) : QByteArray();
    }

    Value value()
    {
        Value value;
        const auto type = number<std::uint8_t>();
        // Checked before the cast, so the switch sees only real enumerators: 7 is Int32Reference
        // and passes, 8 fails. This relies on Int32Reference being the last one.
        if (type > std::uint8_t(Variant::Type::Int32Reference)) {
            m_ok = false;
            return value;
        }
        value.type = Variant::Type(type);
        switch (value.type) {
        case Variant::Type::Empty:
            break;
        case Variant::Type::Int16:
            value.number = number<std::int16_t>();
            break;
        case Variant::Type::Bool:
            value.number = truth();
            break;
        case Variant::Type::Int32:
        case Variant::Type::Int32Reference:
            value.number = number<std::int32_t>();
            break;
        case Variant::Type::Text:
        case Variant::Type::TextReference:
            value.text = text();
            break;
        case Variant::Type::Object:
            value.object = reference();
            break;
        }
        return value;
    }

    /// At most kMostArguments.
    qsizetype count()
    {
        const auto count = number<std::uint16_t>();
        m_ok = m_ok && count <= kMostArguments;
        // 0 after a failure, so the callers' loops do not start.
        return m_ok ? count : 0;
    }

    void fail() { m_ok = false; }

private:
    bool take(qsizetype size)
    {
        // Compares with what is left rather than adding to m_at, so no sum can overflow and m_at
        // never passes the end.
        m_ok = m_ok && size <= m_bytes.size() - m_at;
        if (m_ok)
            m_at += size;
        return m_ok;
    }

    std::int32_t truth()
    {
        const auto byte = number<std::uint8_t>();
        // Writer sends only 0 or 1 for a truth value; any other byte fails the message.
        m_ok = m_ok && byte <= 1;
        return byte;
    }

    ObjectReference reference()
    {
        ObjectReference reference;
        const auto owner = number<std::uint8_t>();
        m_ok = m_ok && owner <= std::uint8_t(Owner::Receiver);
        reference.owner = Owner(owner);
        reference.id = number<std::uint32_t>();
        return reference;
    }

    // Held by reference: the bytes must outlive the Reader, as decode's parameter does.
    const QByteArray& m_bytes;
    qsizetype m_at = 0;
    bool m_ok = true;
};

void write(Writer& out, const Hello& hello)
{
    out.number(std::uint8_t(Kind::Hello));
    out.number(kMagic);
    // Pads a shorter endpoint with zero bytes and, through the last argument, cuts a longer one,
    // so the field has exactly the size that readHello takes.
    out.bytes(hello.endpoint.leftJustified(kEndpointSize, '\0', true));
}

void write(Writer& out, const Create& create)
{
    out.number(std::uint8_t(Kind::Create));
    out.number(create.call);
    out.guid(create.classId);
}

void write(Writer& out, const Call& call)
{
    out.number(std::uint8_t(Kind::Call));
    out.number(call.call);
    out.number(call.object);
    out.number(call.member);
    // The receiving Reader refuses a count above kMostArguments, so a longer list would lose the
    // whole call.
    out.number(std::uint16_t(call.arguments.size()));
    for (const Value& argument : call.arguments)
        out.value(argument);
}

void write(Writer& out, const Reply& reply)
{
    out.number(std::uint8_t(Kind::Reply));
    out.number(reply.call);
    out.number(reply.result);
    out.value(reply.value);
    out.number(std::uint16_t(reply.outputs.size()));
    for (const Output& output : reply.outputs) {
        out.number(output.index);
        out.value(output.value);
    }
}

void write(Writer& out, const Release& release)
{
    out.number(std::uint8_t(Kind::Release));
    out.number(release.object);
    out.number(release.count);
}

Message readHello(Reader& in)
{
    // Reading goes on after a mismatch, but the recorded failure makes bytes() return nothing and
    // decode discard the message.
    if (in.number<std::uint32_t>() != kMagic)
        in.fail();
    return Hello{in.bytes(kEndpointSize)};
}

Message readCreate(Reader& in)
{
    Create create;
    create.call = in.number<std::uint32_t>();
    create.classId = in.guid();
    return create;
}

Message readCall(Reader& in)
{
    Call call;
    call.call = in.number<std::uint32_t>();
    call.object = in.number<std::uint32_t>();
    call.member = in.number<std::int32_t>();
    // Testing ok() ends the loop at the first broken argument instead of appending empty values up
    // to the announced count.
    for (qsizetype count = in.count(); count > 0 && in.ok(); --count)
        call.arguments << in.value();
    return call;
}

Message readReply(Reader& in)
{
    Reply reply;
    reply.call = in.number<std::uint32_t>();
    reply.result = in.number<HResult>();
    reply.value = in.value();
    // The outputs come under the same limit as a call's arguments, since count() serves both.
    for (qsizetype count = in.count(); count > 0 && in.ok(); --count) {
        Output output;
        output.index = in.number<std::uint16_t>();
        output.value = in.value();
        reply.outputs << output;
    }
    return reply;
}

Message readRelease(Reader& in)
{
    Release release;
    release.object = in.number<std::uint32_t>();
    release.count = in.number<std::uint32_t>();
    return release;
}

using ReadFunction = Message (*)(Reader&);

/// By kind, from Hello on.
constexpr ReadFunction kReaders[] = {readHello, readCreate, readCall, readReply, readRelease};

} // namespace

QByteArray encode(const Message& message)
{
    Writer out;
    // A type added to Message without a write overload does not compile here.
    std::visit([&out](const auto& content) { write(out, content); }, message);
    return out.take();
}

std::optional<Message> decode(const QByteArray& bytes)
{
    Reader in(bytes);
    const auto kind = in.number<std::uint8_t>();
    // Guards the table access below: kind 1 reads entry 0 and kind 5 entry 4, while 0 and 6 are
    // refused. Empty input already fails at ok().
    if (!in.ok() || kind < std::uint8_t(Kind::Hello) || kind > std::uint8_t(Kind::Release))
        return std::nullopt;

    Message message = kReaders[kind - std::uint8_t(Kind::Hello)](in);
    // Bytes left over are refused too, so a message must have exactly the length that its fields
    // need.
    if (!in.ok() || !in.atEnd())
        return std::nullopt;
    return message;
}

} // namespace platform::wire
