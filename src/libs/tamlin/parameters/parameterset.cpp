// The tree itself: finding, adding and removing children.

#include "tamlin/parameters/parameterset.h"

#include "tamlin/base/exception.h"

#include <algorithm>

namespace tamlin {
namespace {

/// Ends a chain of links that leads back into itself.
constexpr int kLongestLinkChain = 32;

// An inactive link is handled as an ordinary element, so a lookup that ends on it returns the link
// itself and not its target.
bool isActiveLink(const ParameterElement& element)
{
    return element.getType() == ParameterElement::SYMLINK
           && !element.hasFlag(ParameterElement::INACTIVE);
}

bool isWholeNumber(const ParameterElement& element)
{
    return element.getType() == ParameterElement::INTEGER
           || element.getType() == ParameterElement::ENUM;
}

} // namespace

// The deleter does nothing because the shared pointer merely signals lifetime; a default deleter
// would destroy the set a second time when the destructor resets it.
ParameterSet::ParameterSet()
    : ILogger("ParameterSet")
    , m_lifetime(this, [](ParameterSet*) {})
{}

ParameterSet::~ParameterSet()
{
    const auto guard = lock();
    // Expires the weak pointers first, so an Observation that is detached while the children go
    // finds no set and does not call back into this one.
    m_lifetime.reset();
    clear();
}

// The mutex is a local static, so it exists from the first call, whichever set makes it. Methods
// call one another with the lock held, so Mutex must allow its thread to lock it again.
std::unique_lock<Mutex> ParameterSet::lock()
{
    static Mutex mutex;
    return std::unique_lock(mutex);
}

KeyPath ParameterSet::key() const
{
    const auto guard = lock();
    return m_key;
}

KeyPath ParameterSet::keyPathOf(KeyView name) const
{
    const auto guard = lock();
    // The "$" of the top set is left out: its child "A" has the key "A", and the parent's key is
    // prepended from the next level down.
    return m_parent ? m_key + name : KeyPath(name);
}

ParameterSet* ParameterSet::parent() const
{
    const auto guard = lock();
    return m_parent;
}

ParameterSet& ParameterSet::root()
{
    const auto guard = lock();
    ParameterSet* top = this;
    while (top->m_parent)
        top = top->m_parent;
    return *top;
}

ParameterElement* ParameterSet::ownElement() const
{
    const auto guard = lock();
    return m_ownElement;
}

ParameterElement* ParameterSet::child(std::u16string_view name)
{
    const auto found = m_elements.find(name);
    return found != m_elements.end() ? &found->second : nullptr;
}

// Resolves one name per call and hands the rest to the subset: "A.B.C" finds "A" here, then asks
// its set for "B.C". The caller must hold the lock, as the pointers in the result are unprotected
// without it.
ParameterSet::Lookup ParameterSet::findElement(std::u16string_view key, bool follow, int linkDepth)
{
    const std::size_t dot = key.find(u'.');
    Lookup found{child(key.substr(0, dot)), this};
    if (!found.element)
        return found;

    if (isActiveLink(*found.element)) {
        if (!follow)
            return found;
        // The first link is met at depth 0, so 32 links in a row are followed and the 33rd ends
        // the search without an element. Two links that name each other would otherwise recurse
        // without end.
        if (linkDepth >= kLongestLinkChain)
            return {nullptr, this};
        found = root().findElement(found.element->getStringValue(), true, ++linkDepth);
        if (!found.element || !found.element->getSet())
            return found;
    }
    if (dot == std::u16string_view::npos)
        return found;
    if (ParameterSet* subset = found.element->getSet())
        return subset->findElement(key.substr(dot + 1), follow, linkDepth);
    return {nullptr, this};
}

ParameterElement* ParameterSet::getParameter(KeyView key, bool follow)
{
    const auto guard = lock();
    return findElement(key, follow).element;
}

ParameterSet* ParameterSet::getSubset(KeyView key, bool follow)
{
    const auto guard = lock();
    const Lookup found = findElement(key, follow);
    if (!found.element)
        return nullptr;
    // For a link to a value, the holder is the set around the target, not the one around the link.
    return found.element->getSet() ? found.element->getSet() : found.holder;
}

ParameterSet* ParameterSet::findSubset(KeyView key)
{
    const auto guard = lock();
    const ParameterElement* element = getParameter(key);
    return element ? element->getSet() : nullptr;
}

ParameterSet& ParameterSet::requireSubset(KeyView key, const char* failure)
{
    ParameterSet* subset = findSubset(key);
    if (!subset)
        throw FatalException(failure);
    return *subset;
}

// The lock spans the search and the read, so no other thread can remove the element in between.
// The other typed getters do the same.
std::int32_t ParameterSet::getInteger(KeyView key)
{
    const auto guard = lock();
    const ParameterElement* element = getParameter(key);
    return element ? element->getIntegerValue() : 0;
}

double ParameterSet::getDouble(KeyView key)
{
    const auto guard = lock();
    const ParameterElement* element = getParameter(key);
    return element ? element->getDoubleValue() : 0.0;
}

std::u16string ParameterSet::getString(KeyView key)
{
    const auto guard = lock();
    const ParameterElement* element = getParameter(key);
    return std::u16string(textOrEmpty(element ? element->getStringValue() : nullptr));
}

void* ParameterSet::getHandle(KeyView key)
{
    const auto guard = lock();
    const ParameterElement* element = getParameter(key);
    return element && element->getType() == ParameterElement::HANDLE ? element->getValuePtr()
                                                                     : nullptr;
}

void* ParameterSet::getValuePtr(KeyView key, TYPE* type)
{
    const auto guard = lock();
    const ParameterElement* element = getParameter(key);
    if (!element)
        return nullptr;
    if (type)
        *type = element->getType();
    return element->getValuePtr();
}

void* ParameterSet::findFromRoot(KeyView key)
{
    return root().getValuePtr(key);
}

int ParameterSet::size() const
{
    const auto guard = lock();
    return static_cast<int>(m_elements.size());
}

std::vector<std::u16string> ParameterSet::names() const
{
    const auto guard = lock();
    std::vector<std::u16string> names;
    names.reserve(m_elements.size());
    for (const auto& [name, element] : m_elements)
        names.push_back(name);
    return names;
}

std::vector<ParameterSet*> ParameterSet::subsets()
{
    const auto guard = lock();
    std::vector<ParameterSet*> subsets;
    for (const auto& [name, element] : m_elements) {
        // Looking a link up by its own name resolves it through findElement() with its chain
        // limit; a link to a plain value gives null and is left out.
        if (ParameterSet* subset = isActiveLink(element) ? findSubset(name) : element.getSet())
            subsets.push_back(subset);
    }
    return subsets;
}

std::u16string ParameterSet::keyAt(int index) const
{
    const auto guard = lock();
    // The range is checked first because std::next past the end is undefined; -1 and size() both
    // give an empty name.
    return index >= 0 && index < size() ? std::next(m_elements.begin(), index)->first
                                        : std::u16string();
}

ParameterElement* ParameterSet::elementAt(int index)
{
    const auto guard = lock();
    return index >= 0 && index < size() ? &std::next(m_elements.begin(), index)->second : nullptr;
}

std::u16string ParameterSet::findKeyByValue(std::int32_t value) const
{
    const auto guard = lock();
    for (const auto& [name, element] : m_elements) {
        if (isWholeNumber(element) && element.getIntegerValue() == value)
            return name;
    }
    return {};
}

ParameterElement* ParameterSet::findElementByValue(std::int32_t value)
{
    const auto guard = lock();
    const std::u16string name = findKeyByValue(value);
    // Empty can stand for "not found" because addParameter() turns an empty name into a list name
    // before storing it.
    return name.empty() ? nullptr : child(name);
}

std::optional<std::int32_t> ParameterSet::maxInteger() const
{
    const auto guard = lock();
    std::optional<std::int32_t> largest;
    for (const auto& [name, element] : m_elements) {
        // An empty optional compares less than any number, so the first INTEGER becomes the
        // largest. With INTEGER 3, a text and INTEGER 7 the result is 7; with the text first, the
        // loop stops at once and gives nothing.
        if (element.getType() == ParameterElement::INTEGER)
            largest = std::max(largest, std::optional(element.getIntegerValue()));
        else if (!largest)
            break;
    }
    return largest;
}

KeyPath ParameterSet::listElementName(int index) const
{
    if (index >= 0)
        return KeyPath(formatText("E%04d", index));
    const auto guard = lock();
    // After a removal the count may name an item that is still there.
    for (std::size_t next = m_elements.size();; ++next) {
        // With E0000 to E0002 and E0000 removed, the count is 2: E0002 is taken, so the result is
        // E0003. Without the test, adding would replace E0002.
        std::u16string name = formatText("E%04d", next);
        if (!m_elements.contains(name))
            return KeyPath(name);
    }
}

// Renames this set and, recursively, the subsets that have their place here. m_parent must be set
// beforehand, since keyPathOf() would otherwise give the children bare names: in a set moved to
// "A.B", child "C" would become "C" instead of "A.B.C".
void ParameterSet::rekey(KeyPath key)
{
    m_key = std::move(key);
    for (auto& [name, element] : m_elements) {
        // A reference fails the own-element test, so a set shown from another tree keeps the key
        // of its home.
        if (ParameterSet* subset = element.getSet(); subset && subset->m_ownElement == &element)
            subset->rekey(keyPathOf(name));
    }
}

// Must run before an element drops its set. The set may live on through another holder, and would
// then point to a parent and an element that are gone.
void ParameterSet::disown(ParameterElement& element)
{
    if (ParameterSet* subset = element.getSet(); subset && subset->m_ownElement == &element) {
        subset->m_parent = nullptr;
        subset->m_ownElement = nullptr;
        subset->m_key = KeyPath(u"$");
    }
}

ParameterElement& ParameterSet::addParameter(KeyView name, const ParameterElement& element)
{
    const auto guard = lock();
    // try_emplace leaves an existing element as it is, so its address survives and its content is
    // replaced in place below.
    const auto [position, isNew] = m_elements.try_emplace(
        name.empty() ? listElementName().text() : std::u16string(name), element);
    ParameterElement& stored = position->second;
    if (!isNew) {
        // Observers are registered with the set by key, not with the element, so their flag has to
        // outlast the replacement of the element.
        const std::uint32_t observed = stored.getFlags() & ParameterElement::OBSERVED;
        disown(stored);
        stored.replaceBy(element);
        stored.addFlags(observed);
    }
    if (name.empty())
        stored.addFlags(ParameterElement::LIST_ITEM);

    // A set that is taken in gets its back pointers and keys here. References are excluded, or the
    // set would be torn out of its own tree.
    if (ParameterSet* subset = stored.getSet();
        subset && !stored.hasFlag(ParameterElement::REFERENCE)) {
        subset->m_parent = this;
        subset->m_ownElement = &stored;
        subset->rekey(keyPathOf(position->first));
    }
    return stored;
}

ParameterElement& ParameterSet::addParameter(KeyView name, TYPE type)
{
    return addParameter(name, ParameterElement(type));
}

ParameterElement& ParameterSet::addInteger(KeyView name, std::int32_t value)
{
    return addParameter(name, ParameterElement(value));
}

void ParameterSet::addParameters(const ParameterMap& elements)
{
    // One lock over the whole loop keeps other threads that take it from seeing a part of the
    // elements.
    const auto guard = lock();
    for (const auto& [name, element] : elements)
        addParameter(name, element);
}

ParameterSet& ParameterSet::addListParameter(const ParameterElement& element,
                                             const char16_t* description, KEY key)
{
    const auto guard = lock();
    const bool isListItem = key == KEY::none;
    const KeyPath listName = isListItem ? listElementName() : KeyPath();
    ParameterElement& stored = addParameter(isListItem ? KeyView(listName) : KeyView(key), element);
    // addParameter() marks a list item when the name is empty; here the name is already generated,
    // so the mark is set separately.
    if (isListItem)
        stored.addFlags(ParameterElement::LIST_ITEM);
    stored.setDescription(description);
    ParameterSet* subset = stored.getSet();
    return subset ? *subset : *this;
}

KeyPath ParameterSet::addListElement(const ParameterElement& element, const char16_t* description)
{
    const auto guard = lock();
    // Worked out before the insertion: addListParameter() then arrives at the same name, as the
    // lock keeps others from adding in between. Afterwards the call would give the name of the
    // next item.
    const KeyPath name = listElementName();
    addListParameter(element, description);
    return keyPathOf(name);
}

ParameterElement& ParameterSet::addSymlink(KeyView target, KeyView name,
                                           const char16_t* description, const char16_t* relation,
                                           std::uint32_t kind)
{
    const auto guard = lock();
    ParameterElement link(ParameterElement::SYMLINK);
    link = std::u16string(target).c_str();
    // The target is looked up without following, so a link to a link copies the attributes of the
    // nearer one. A target that does not exist yet is accepted; there is then nothing to copy.
    if (const ParameterElement* linked = root().getParameter(target, false)) {
        link.setDescription(linked->getDescription());
        if (!relation)
            link.setRelation(linked->getRelationKey(), kind | linked->getFlags());
    }
    // Comes after the copied attributes, so that a description or relation passed in takes
    // precedence.
    link.setDescription(description);
    link.setRelation(relation, kind);
    return addParameter(name, link);
}

ParameterSet& ParameterSet::createSubset(KeyView name)
{
    const auto guard = lock();
    // The dereference relies on an element made with type SUBSET bringing its own set.
    return *addParameter(name, ParameterElement::SUBSET).getSet();
}

ParameterSet& ParameterSet::ensureSubset(KeyView name)
{
    const auto guard = lock();
    ParameterSet* existing = findSubset(name);
    // A plain value of that name does not count as a subset, so createSubset() replaces it. The
    // lock covers both steps, so two threads cannot both create the set.
    return existing ? *existing : createSubset(name);
}

void ParameterSet::addSubsetReference(ParameterSet& set)
{
    const auto guard = lock();
    ParameterElement reference(&set);
    // Flagged before it is added: without REFERENCE, addParameter() would make this set the parent
    // and rename the other tree's subset.
    reference.addFlags(ParameterElement::REFERENCE | ParameterElement::READ_ONLY);
    addParameter(set.ownName(), reference);
}

void ParameterSet::removeParameter(KeyView name)
{
    const auto guard = lock();
    const auto found = m_elements.find(std::u16string_view(name));
    if (found == m_elements.end())
        return;
    // The node extracted below is declared after the guard and so is destroyed before it, which
    // keeps the destructor of a subset under the lock.
    disown(found->second);
    // Taken out first, so that the destructor of a subset sees a consistent tree.
    const auto removed = m_elements.extract(found);
}

// May destroy this set, so nothing after the inner call may touch a member. The name is passed as
// a copy and the guard refers to the static mutex, so both outlive the set.
void ParameterSet::removeFromParent()
{
    const auto guard = lock();
    if (m_parent)
        m_parent->removeParameter(ownName());
}

// Swaps the children out before they are destroyed, so code that runs in their destructors finds
// this set already empty.
void ParameterSet::clear()
{
    const auto guard = lock();
    for (auto& [name, element] : m_elements)
        disown(element);
    m_observers.clear();
    ParameterMap removed;
    removed.swap(m_elements);
}

} // namespace tamlin
