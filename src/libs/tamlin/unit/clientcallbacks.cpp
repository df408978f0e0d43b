/*
 * Turns a unit's callback entries into records in the parameter tree and calls to the client. The
 * constructor lays out slots with a type range, and when the callback set changes,
 * rebuildCallbacks() turns the filled slots into a plain list. deliver() writes the record first,
 * because its key is handed to the client, and then walks a copy of that list. The tree lock
 * guards the records and their counters, a separate mutex guards the list, and deliver() itself
 * holds neither while a client runs.
 */
#include "tamlin/unit/clientcallbacks.h"

#include "tamlin/unit/deliveredvalues.h"

namespace tamlin {
namespace {

constexpr int kDefaultResolution = 50;
constexpr int kLastCallbackType = 65535;
constexpr const char16_t* kVariables = u"variables";
constexpr const char16_t* kCall = u"call";

/// What a plain function is told in place of the callback type.
int functionKind(int type)
{
    // The tests rely on the ascending order of the type values: errors give 1, warnings 2,
    // progress 0. Types between progress and kLogError pass unchanged, and from kLogError on the
    // answer is -1.
    if (type < IMMCU::CALLBACK_TYPE_WARNING)
        return 1;
    if (type < IMMCU::CALLBACK_TYPE_PROGRESS)
        return 2;
    if (type == IMMCU::CALLBACK_TYPE_PROGRESS)
        return 0;
    return type < kLogError ? type : -1;
}

/// Records are numbered by themselves, whatever else their set holds.
std::u16string recordName(int number)
{
    // Zero-padded to at least four digits: 0 gives E0000, 12 gives E0012, and 10000 widens to
    // E10000.
    return formatText("E%04d", number);
}

} // namespace

ClientCallbacks::ClientCallbacks(IMMCU& unit, IComponent* component, ParameterSet& process)
    : ILogger("MMCU", component)
    , m_unit(unit)
    , m_root(process.root())
    , m_callbackSet(process.createSubset(KEY::callback))
    , m_errors(process.createSubset(KEY::error))
    , m_warnings(process.createSubset(KEY::warning))
{
    m_errors.addInteger(u"code", IMMCU::ERROR_NONE);
    m_errors.addParameter(KEY::description, ParameterElement(u""));
    m_errors.addInteger(kCall, IMMCU::INTERFACE_CALL_NA);
    m_warnings.createSubset(kVariables);

    m_callbackSet.addInteger(KEY::resolution, kDefaultResolution);
    // Both ends of a range are inclusive, so the error range stops one short of the first warning
    // type and the warning range one short of progress. No type falls into two of these three.
    addCallbackSlot(u"error", IMMCU::CALLBACK_TYPE_ERROR, IMMCU::CALLBACK_TYPE_WARNING - 1);
    addCallbackSlot(u"warning", IMMCU::CALLBACK_TYPE_WARNING, IMMCU::CALLBACK_TYPE_PROGRESS - 1);
    addCallbackSlot(u"progress", IMMCU::CALLBACK_TYPE_PROGRESS, IMMCU::CALLBACK_TYPE_PROGRESS);
    // This range overlaps the others, so a client that fills both this slot and the warning slot
    // is called twice for one warning.
    addCallbackSlot(u"function", 0, kLastCallbackType);

    ParameterSet& types = m_root.requireSubset(u"global.callbackTypes");
    for (const std::u16string& name : types.names()) {
        const std::int32_t type = types.getInteger(name);
        // Types up to progress have their slots above. The comparison is unsigned, so a negative
        // type counts as large and gets a slot as well.
        if (static_cast<std::uint32_t>(type) > IMMCU::CALLBACK_TYPE_PROGRESS)
            addCallbackSlot(name + u"_interface", type, type);
    }
    // Attached last, so that filling the set above does not run rebuildCallbacks().
    m_observer.attach(this, &m_callbackSet);
}

void ClientCallbacks::addCallbackSlot(const std::u16string& name, int minType, int maxType)
{
    // The relation stores the name of the range set, by which rebuildCallbacks() finds the limits:
    // the slot warning points to warning_range.
    const std::u16string rangeName = name + u"_range";
    m_callbackSet.addParameter(name, ParameterElement::HANDLE)
        .setRelation(rangeName.c_str(), ParameterElement::RANGE_RELATION);
    ParameterSet& range = m_callbackSet.createSubset(rangeName);
    range.addInteger(KEY::min, minType);
    range.addInteger(KEY::max, maxType);
}

void ClientCallbacks::rebuildCallbacks(ParameterSet*)
{
    const auto guard = ParameterSet::lock();
    std::vector<CallbackRegistration> registrations;
    for (const std::u16string& name : m_callbackSet.names()) {
        void* target = m_callbackSet.getHandle(name);
        ParameterSet* range =
            target ? m_callbackSet.findSubset(m_callbackSet.getParameter(name)->getRelationKey())
                   : nullptr;
        if (!range)
            continue;

        const bool isFunction = name == KeyView(KEY::function);
        if (isFunction) {
            log(kLogWarning, "##DEPRACATED## Callback type using 'process.callback.function', "
                             "assuming old style callback handler");
        } else if (!IMMCUCallback::hasMarker(target)) {
            log(kLogWarning, "Callback error: Invalid IMMCUCallback pointer");
            continue;
        }
        registrations.push_back(
            {target, range->getInteger(KEY::min), range->getInteger(KEY::max), isFunction});
    }

    // Taken while the tree lock is held, so code that holds this mutex must not ask for the tree
    // lock, or two threads could block each other.
    const std::lock_guard lock(m_registrationsMutex);
    m_registrations = std::move(registrations);
}

void ClientCallbacks::deliver(const CallbackEntry& entry)
{
    const KeyPath key = record(entry);
    IMMCU* unit = &m_unit;
    // The copy lets the mutex go before a client is called. A client that changes the callback set
    // runs rebuildCallbacks(), which would otherwise wait for this very mutex; its change counts
    // from the next entry on.
    std::unique_lock lock(m_registrationsMutex);
    const std::vector<CallbackRegistration> registrations = m_registrations;
    lock.unlock();

    const DeliveredValues delivered(m_root, entry);
    for (const CallbackRegistration& registration : registrations) {
        if (entry.type < registration.minType || entry.type > registration.maxType)
            continue;
        if (registration.isFunction)
            reinterpret_cast<IMMCUCallbackFunction>(registration.target)(unit,
                                                                         functionKind(entry.type));
        else
            static_cast<IMMCUCallback*>(registration.target)
                ->callback(unit, entry.type, key.c_str());
    }
}

/// Returns the key under which the client finds the details.
KeyPath ClientCallbacks::record(const CallbackEntry& entry)
{
    const auto guard = ParameterSet::lock();
    if (entry.type < IMMCU::CALLBACK_TYPE_WARNING)
        return writeErrorRecord(entry);
    if (entry.type < IMMCU::CALLBACK_TYPE_PROGRESS)
        return writeWarningRecord(entry.code, entry.text);
    // Those of a run's progress are in the tree already, written when they were posted, in order.
    if (entry.type == IMMCU::CALLBACK_TYPE_PROGRESS)
        return KeyPath(entry.text);
    // Values are merged only into a set that exists; the key is returned whether or not it was
    // found.
    if (ParameterSet* values = m_root.findSubset(entry.text); values && entry.type < kLogError)
        values->addParameters(entry.parameters);
    return KeyPath(entry.text);
}

/// Null for a code that the table lacks.
const char16_t* ClientCallbacks::describe(KeyView table, int code)
{
    ParameterSet* codes = m_root.findSubset(table);
    const ParameterElement* entry = codes ? codes->findElementByValue(code) : nullptr;
    return entry ? entry->getDescription() : nullptr;
}

KeyPath ClientCallbacks::writeErrorRecord(const CallbackEntry& entry)
{
    const std::u16string name = recordName(m_errorCount++);
    const KeyPath key = m_errors.keyPathOf(name);
    const char16_t* text = describe(u"global.errorCodes", entry.code);

    ParameterElement& item = m_errors.addInteger(name, entry.code);
    item.addFlags(ParameterElement::LIST_ITEM);
    item.setDescription(text ? text : u"Unknown code");
    if (!entry.parameters.empty()) {
        ParameterSet& info = m_errors.createSubset(name + u"_info");
        info.addParameters(entry.parameters);
        item.setRelation(info.key().c_str(), ParameterElement::FIXED_RELATION);
    }

    // These fields beside the numbered records hold the latest error. The description changes only
    // for a code that has a text in the table.
    m_errors.setInteger(u"code", entry.code);
    m_errors.setInteger(kCall, entry.callId);
    if (text) {
        m_errors.setString(KEY::description, text);
        log(kLogError, "ERROR %d: %s @ %s", entry.code, text, key);
    }
    return key;
}

KeyPath ClientCallbacks::writeWarningRecord(int code, const std::u16string& text)
{
    const char16_t* pattern = describe(u"global.warningCodes", code);
    // The fallback has a placeholder too, so a text of abc gives "Unknown code (variable:abc)",
    // and an empty text puts a question mark there. Just the first $ is replaced.
    std::u16string message = pattern ? pattern : u"Unknown code (variable:$)";
    if (const std::size_t at = message.find(u'$'); at != std::u16string::npos)
        message.replace(at, 1, text.empty() ? u"?" : text);

    const std::u16string name = recordName(m_warningCount++);
    ParameterElement& item = m_warnings.addInteger(name, code);
    item.addFlags(ParameterElement::LIST_ITEM);
    item.setDescription(message.c_str());
    // clearMessages() empties the whole warning set, this subset included, so it may have to be
    // created again.
    ParameterSet& variables = m_warnings.ensureSubset(kVariables);
    if (!text.empty())
        item.setRelation(variables.addListElement(ParameterElement(text)).c_str(),
                         ParameterElement::FIXED_RELATION);

    const KeyPath key = m_warnings.keyPathOf(name);
    log(kLogDetail, "WARNING %d: %s @ %s", code, message, key);
    return key;
}

void ClientCallbacks::clearMessages()
{
    const auto guard = ParameterSet::lock();
    // Errors are removed by name, because their set also holds code, description and call, which
    // stay. With two errors E0001 goes first, then E0000, and the count ends at zero. The warning
    // set has no such fields and is cleared whole.
    while (m_errorCount > 0) {
        const std::u16string name = recordName(--m_errorCount);
        m_errors.removeParameter(name);
        m_errors.removeParameter(name + u"_info");
    }
    m_warnings.clear();
    m_warningCount = 0;
}

} // namespace tamlin
