#include "platform/automation/connection.h"

#include "platform/automation/hub.h"
#include "platform/automation/proxy.h"
#include "platform/threads/pumpingwait.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

namespace platform {
namespace {

IAutomation* automationOf(const ComponentPtr<IComponent>& object)
{
    return object ? static_cast<IAutomation*>(object->queryInterface(IAutomation::kInterfaceId))
                  : nullptr;
}

bool canCarry(const Variant& value)
{
    return value.type() != Variant::Type::Object || !value.toObject()
           || automationOf(value.toObject());
}

/// A notifier may wake without a message; only a hang-up or a message may end the connection.
bool hasGone(int descriptor)
{
    pollfd wanted{descriptor, POLLIN};
    return ::poll(&wanted, 1, 0) > 0;
}

/// What a member left in a by-reference argument, to send back.
std::optional<wire::Value> outputOf(const Variant& argument)
{
    if (const QString* text = argument.textReference())
        return wire::Value{Variant::Type::TextReference, 0, *text, {}};
    if (const std::int32_t* number = argument.int32Reference())
        return wire::Value{Variant::Type::Int32Reference, *number, {}, {}};
    return std::nullopt;
}

void writeOutput(const Variant& argument, const Variant& output)
{
    QString* text = argument.textReference();
    if (text && output.type() == Variant::Type::Text)
        *text = output.toText();
    std::int32_t* number = argument.int32Reference();
    if (number && output.type() == Variant::Type::Int32)
        *number = output.toInt32();
}

/// Runs `work` on the object's home thread: from its event loops, also nested ones such as its
/// pumping waits, and while it waits for a call of its own. False when that thread has ended;
/// should it end before the work ran, `refused` runs instead.
bool runAtHome(const std::shared_ptr<ThreadPort>& home, std::function<void()> work,
               std::function<void()> refused)
{
    if (!home)
        return false;
    auto call = std::make_shared<PendingCall>();
    call->function = std::move(work);
    call->finished = [refused = std::move(refused)](PendingCall& done) {
        if (done.state == PendingCall::State::Refused)
            refused();
    };
    return home->call(std::move(call));
}

/// Objects expect their last reference to go on their own thread.
void releaseAtHome(const std::shared_ptr<ThreadPort>& home, ComponentPtr<IAutomation> object)
{
    if (home)
        home->post([object = std::move(object)]() mutable { object = {}; });
}

bool isReference(const wire::Value& value)
{
    return value.type == Variant::Type::TextReference
           || value.type == Variant::Type::Int32Reference;
}

} // namespace

Connection::Connection(MessagePipe pipe, QByteArray peer)
    : m_pipe(std::move(pipe))
    , m_peer(std::move(peer))
{}

Connection::~Connection() = default;

QByteArray Connection::peer() const
{
    const std::lock_guard lock(m_mutex);
    return m_peer;
}

bool Connection::isAlive() const
{
    const std::lock_guard lock(m_mutex);
    return m_alive;
}

bool Connection::receiveOne()
{
    const auto bytes = m_pipe.receive(Timeout::zero());
    if (!bytes) {
        if (!hasGone(descriptor()))
            return true;
        end();
        return false;
    }

    auto message = wire::decode(*bytes);
    const bool greeted = !peer().isEmpty();
    if (!message || greeted == std::holds_alternative<wire::Hello>(*message)) {
        // Whoever breaks the protocol is cut off, as if it had ended.
        end();
        return false;
    }
    std::visit([this](auto& content) { handle(std::move(content)); }, *message);
    return isAlive();
}

void Connection::end()
{
    std::unordered_map<std::uint32_t, Export> exports;
    std::unordered_map<std::uint32_t, std::shared_ptr<Pending>> pending;
    {
        const std::lock_guard lock(m_mutex);
        if (!m_alive)
            return;
        m_alive = false;
        exports.swap(m_exports);
        pending.swap(m_pending);
        m_exportIds.clear();
    }

    for (const auto& [call, waiting] : pending)
        waiting->answered.set();
    // Released on their homes, as any last reference is.
    for (auto& [id, held] : exports)
        releaseAtHome(held.home, std::move(held.object));
    Hub::instance().forget(this);
    ::shutdown(descriptor(), SHUT_RDWR);
}

Result<ComponentPtr<IAutomation>, HResult> Connection::create(const Guid& classId)
{
    const std::uint32_t call = nextCall();
    auto reply = request(call, wire::Create{call, classId});
    if (!reply)
        return reply.error();
    if (reply->result < 0)
        return reply->result;

    auto object = reply->value.toObject<IAutomation>();
    if (!object)
        return CLASS_E_CLASSNOTAVAILABLE;
    return object;
}

HResult Connection::call(std::uint32_t object, std::int32_t member, const QList<Variant>& arguments,
                         Variant& result)
{
    if (arguments.size() > wire::kMostArguments)
        return DISP_E_BADPARAMCOUNT;
    if (!std::ranges::all_of(arguments, canCarry))
        return DISP_E_TYPEMISMATCH;

    const auto home = ThreadPort::current();
    wire::Call message{nextCall(), object, member, {}};
    for (const Variant& argument : arguments)
        message.arguments << marshal(argument, home);

    auto reply = request(message.call, message);
    if (!reply)
        return reply.error();

    for (const auto& [index, output] : reply->outputs) {
        if (index < arguments.size())
            writeOutput(arguments[index], output);
    }
    result = reply->value;
    return reply->result;
}

void Connection::forget(std::uint32_t object, std::uint32_t references)
{
    if (isAlive())
        m_pipe.send(wire::encode(wire::Release{object, references}));
}

void Connection::handle(wire::Hello hello)
{
    {
        const std::lock_guard lock(m_mutex);
        m_peer = std::move(hello.endpoint);
    }
    Hub::instance().remember(shared_from_this());
}

void Connection::handle(const wire::Create& create)
{
    const auto publication = Hub::instance().publication(create.classId);
    auto self = shared_from_this();
    const auto refuse = [self, call = create.call] {
        self->reply(wire::Reply{call, CLASS_E_CLASSNOTAVAILABLE, {}, {}});
    };
    if (!publication
        || !runAtHome(
            publication->home, [self, create] { self->serveCreate(create); }, refuse))
        refuse();
}

void Connection::handle(wire::Call call)
{
    IncomingCall incoming{call.call, call.member, {}, {}};
    for (const wire::Value& argument : call.arguments) {
        incoming.arguments << unmarshal(argument);
        incoming.byReference << isReference(argument);
    }

    std::shared_ptr<ThreadPort> home;
    ComponentPtr<IAutomation> object;
    {
        const std::lock_guard lock(m_mutex);
        if (const auto found = m_exports.find(call.object); found != m_exports.end()) {
            home = found->second.home;
            object = found->second.object;
        }
    }

    auto self = shared_from_this();
    const auto refuse = [self, id = call.call] {
        self->reply(wire::Reply{id, kObjectDisconnected, {}, {}});
    };
    const auto serve = [self, object, incoming = std::move(incoming)] {
        self->serveCall(object, incoming);
    };
    if (!object || !runAtHome(home, serve, refuse))
        refuse();
}

void Connection::handle(wire::Reply reply)
{
    Answer answer{reply.result, unmarshal(reply.value), {}};
    for (const wire::Output& output : reply.outputs)
        answer.outputs.emplace_back(output.index, unmarshal(output.value));

    // An answer that nobody waits for goes outside the lock, which its proxies take.
    std::shared_ptr<Pending> waiting;
    {
        const std::lock_guard lock(m_mutex);
        if (const auto found = m_pending.find(reply.call); found != m_pending.end()) {
            waiting = found->second;
            waiting->answer = std::move(answer);
        }
    }
    if (waiting)
        waiting->answered.set();
}

void Connection::handle(const wire::Release& release)
{
    std::optional<Export> dropped;
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_exports.find(release.object);
        if (found == m_exports.end())
            return;
        if (found->second.references > release.count) {
            found->second.references -= release.count;
            return;
        }
        dropped = std::move(found->second);
        m_exportIds.erase(dropped->object.get());
        m_exports.erase(found);
    }
    releaseAtHome(dropped->home, std::move(dropped->object));
}

void Connection::serveCreate(const wire::Create& create)
{
    const auto publication = Hub::instance().publication(create.classId);
    ComponentPtr<IAutomation> object;
    try {
        if (publication)
            object = publication->factory();
    } catch (...) {
        reply(wire::Reply{create.call, DISP_E_EXCEPTION, {}, {}});
        return;
    }

    if (!object) {
        reply(wire::Reply{create.call, CLASS_E_CLASSNOTAVAILABLE, {}, {}});
        return;
    }
    reply(wire::Reply{create.call, 0, marshal(Variant(object), ThreadPort::current()), {}});
}

void Connection::serveCall(const ComponentPtr<IAutomation>& object, const IncomingCall& call)
{
    // By-reference arguments point into these, which the member may change.
    std::vector<QString> texts(call.arguments.size());
    std::vector<std::int32_t> numbers(call.arguments.size());

    QList<Variant> arguments;
    for (qsizetype index = 0; index < call.arguments.size(); ++index) {
        const Variant& value = call.arguments[index];
        if (!call.byReference[index]) {
            arguments << value;
        } else if (value.type() == Variant::Type::Text) {
            texts[index] = value.toText();
            arguments << Variant::reference(&texts[index]);
        } else {
            numbers[index] = value.toInt32();
            arguments << Variant::reference(&numbers[index]);
        }
    }

    wire::Reply answer{call.call, 0, {}, {}};
    Variant result;
    try {
        answer.result = object->invoke(call.member, arguments, result);
    } catch (...) {
        reply(wire::Reply{call.call, DISP_E_EXCEPTION, {}, {}});
        return;
    }

    if (!canCarry(result)) {
        reply(wire::Reply{call.call, DISP_E_TYPEMISMATCH, {}, {}});
        return;
    }
    answer.value = marshal(result, ThreadPort::current());
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        if (const auto output = outputOf(arguments[index]))
            answer.outputs << wire::Output{std::uint16_t(index), *output};
    }
    reply(std::move(answer));
}

void Connection::reply(wire::Reply reply)
{
    if (!m_pipe.send(wire::encode(reply)) && errno == EMSGSIZE)
        m_pipe.send(wire::encode(wire::Reply{reply.call, kBadCallData, {}, {}}));
}

Result<Connection::Answer, HResult> Connection::request(std::uint32_t call,
                                                        const wire::Message& message)
{
    const auto pending = std::make_shared<Pending>();
    {
        const std::lock_guard lock(m_mutex);
        // Nothing would read the answer.
        if (!m_alive || !Hub::instance().isReading())
            return kServerUnavailable;
        m_pending.emplace(call, pending);
    }

    const bool sent = m_pipe.send(wire::encode(message));
    const int error = errno;
    if (sent)
        waitPumping(pending->answered);

    const std::lock_guard lock(m_mutex);
    m_pending.erase(call);
    if (pending->answer)
        return std::move(*pending->answer);
    return sent || error != EMSGSIZE ? kServerUnavailable : kBadCallData;
}

std::uint32_t Connection::nextCall()
{
    const std::lock_guard lock(m_mutex);
    return ++m_lastCall;
}

wire::Value Connection::marshal(const Variant& value, const std::shared_ptr<ThreadPort>& home)
{
    wire::Value carried{value.type(), value.toInt32(), value.toText(), {}};
    if (value.type() != Variant::Type::Object)
        return carried;

    IAutomation* object = automationOf(value.toObject());
    if (!object)
        return carried;
    auto* proxy = static_cast<Proxy*>(object->queryInterface(Proxy::kOwnInterface));
    if (proxy && proxy->connection() == this)
        carried.object = {wire::Owner::Receiver, proxy->id()};
    else
        carried.object = exportObject(object, home);
    return carried;
}

wire::ObjectReference Connection::exportObject(IAutomation* object,
                                               const std::shared_ptr<ThreadPort>& home)
{
    // Taken outside the lock: the object may be a proxy of another connection.
    ComponentPtr<IAutomation> held(object);

    const std::lock_guard lock(m_mutex);
    if (const auto known = m_exportIds.find(object); known != m_exportIds.end()) {
        ++m_exports.at(known->second).references;
        return {wire::Owner::Sender, known->second};
    }
    const std::uint32_t id = ++m_lastExport;
    m_exportIds.emplace(object, id);
    m_exports.emplace(id, Export{std::move(held), 1, home});
    return {wire::Owner::Sender, id};
}

Variant Connection::unmarshal(const wire::Value& value)
{
    switch (value.type) {
    case Variant::Type::Empty:
        return {};
    case Variant::Type::Int16:
        return std::int16_t(value.number);
    case Variant::Type::Int32:
    case Variant::Type::Int32Reference:
        return value.number;
    case Variant::Type::Bool:
        return value.number != 0;
    case Variant::Type::Text:
    case Variant::Type::TextReference:
        return value.text;
    case Variant::Type::Object:
        break;
    }

    switch (value.object.owner) {
    case wire::Owner::Sender:
        return proxyFor(value.object.id);
    case wire::Owner::Receiver:
        return ownObject(value.object.id);
    case wire::Owner::None:
        break;
    }
    return ComponentPtr<IComponent>();
}

ComponentPtr<IAutomation> Connection::proxyFor(std::uint32_t id)
{
    Proxy* proxy = nullptr;
    {
        const std::lock_guard lock(m_mutex);
        auto& known = m_proxies[id];
        if (!known)
            known = new Proxy(shared_from_this(), id);
        proxy = known;
        proxy->adoptSentReference();
    }
    ComponentPtr<IAutomation> object(proxy);
    // adoptSentReference() held it until the pointer took its own reference.
    proxy->release();
    return object;
}

ComponentPtr<IAutomation> Connection::ownObject(std::uint32_t id)
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_exports.find(id);
    return found != m_exports.end() ? found->second.object : ComponentPtr<IAutomation>();
}

} // namespace platform
