#pragma once

#include "tamlin/base/icomponent.h"
#include "tamlin/base/ilogger.h"
#include "tamlin/base/mutex.h"
#include "tamlin/parameterelement.h"
#include "tamlin/parameters/keypath.h"
#include "tamlin/parameters/parameterobserver.h"

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace tamlin {

/// A tree of named values: the store for every setting and result of the engine.
///
/// Keys are dotted and start at the set that is asked; links start at the top of the tree. Links
/// join the trees of all units, so one lock guards them all, and every operation takes it. An
/// element keeps its address until it is removed; hold lock() to use one that another thread may
/// read or write, or use the typed getters and setters.
class ParameterSet : public ILogger
{
public:
    using TYPE = ParameterElement::TYPE;

    ParameterSet();
    ParameterSet(const ParameterSet&) = delete;
    ParameterSet& operator=(const ParameterSet&) = delete;
    ~ParameterSet() override;

    /// The lock of all trees. Never hold it over notify() or a wait.
    [[nodiscard]] static std::unique_lock<Mutex> lock();

    // The place in the tree

    /// The full key; "$" at the top.
    KeyPath key() const;
    KeyPath ownName() const { return key().last(); }
    bool keyEquals(KeyView text) const { return key().text() == text; }
    /// "E0000", "E0001" ... for `index`; for a negative index, the name the next list item gets.
    KeyPath listElementName(int index = -1) const;
    /// The full key that a child of that name has.
    KeyPath keyPathOf(KeyView name) const;
    ParameterSet* parent() const;
    ParameterSet& root();
    /// The element that holds this set; null at the top.
    ParameterElement* ownElement() const;

    // Reading

    ParameterElement* getParameter(KeyView key, bool follow = true);
    bool contains(KeyView key) { return getParameter(key) != nullptr; }
    /// The subset at `key`, or the set that holds the value at `key`; null when there is neither.
    ParameterSet* getSubset(KeyView key, bool follow = true);
    /// The subset at `key` and nothing else.
    ParameterSet* findSubset(KeyView key);
    /// Throws FatalException with `failure` when there is no subset at `key`.
    ParameterSet& requireSubset(KeyView key, const char* failure = "Parameter set failure");

    /// These give 0, null or an empty text when the key is absent or of another type.
    std::int32_t getInteger(KeyView key);
    double getDouble(KeyView key);
    std::u16string getString(KeyView key);
    void* getHandle(KeyView key);
    /// The storage of the parameter at `key`, and its type in `type` when one is given.
    void* getValuePtr(KeyView key, TYPE* type = nullptr);
    /// The same for a key that starts at the top of the tree.
    void* findFromRoot(KeyView key);

    int size() const;
    /// The children's names, in ascending order.
    std::vector<std::u16string> names() const;
    /// The subsets among the children and behind their links, in the order of their names.
    std::vector<ParameterSet*> subsets();
    /// Empty and null past the end.
    std::u16string keyAt(int index) const;
    ParameterElement* elementAt(int index);
    /// The name of the first INTEGER or ENUM child with that value; empty when there is none.
    std::u16string findKeyByValue(std::int32_t value) const;
    /// That child itself; null when there is none.
    ParameterElement* findElementByValue(std::int32_t value);
    /// The largest INTEGER child; nothing unless the first child is an INTEGER.
    std::optional<std::int32_t> maxInteger() const;

    // Adding and removing children. `name` has no dots; a child of that name is replaced. An
    // empty name makes the child the next list item, "E0000", "E0001" and so on.

    ParameterElement& addParameter(KeyView name, const ParameterElement& element);
    ParameterElement& addParameter(KeyView name, TYPE type);
    ParameterElement& addInteger(KeyView name, std::int32_t value);
    void addParameters(const ParameterMap& elements);
    /// Adds the element under the word of `key`, or as the next list item for KEY::none. Returns
    /// the new child's set when it is a subset, and else this set.
    ParameterSet& addListParameter(const ParameterElement& element,
                                   const char16_t* description = nullptr, KEY key = KEY::none);
    /// Adds the next list item, and returns its full key.
    KeyPath addListElement(const ParameterElement& element, const char16_t* description = nullptr);
    /// A description or relation that is not given is taken from the target.
    ParameterElement& addSymlink(KeyView target, KeyView name,
                                 const char16_t* description = nullptr,
                                 const char16_t* relation = nullptr, std::uint32_t kind = 0);
    /// A new, empty subset.
    ParameterSet& createSubset(KeyView name = {});
    /// The subset of that name, created when it is missing.
    ParameterSet& ensureSubset(KeyView name);
    /// Hands a set that was made as an object of its own to the tree.
    template<typename Set>
    Set& adopt(KeyView name, std::unique_ptr<Set> set)
    {
        Set& adopted = *set;
        addParameter(name, ParameterElement(static_cast<ParameterSet*>(set.release())));
        return adopted;
    }
    /// Shows another tree's subset here, read-only, under its own name.
    void addSubsetReference(ParameterSet& set);
    void removeParameter(KeyView name);
    /// Takes this set out of its parent, which deletes it unless another element holds it.
    void removeFromParent();
    /// Removes all children and observers.
    void clear();

    // Changing values

    /// False when the key is absent, read-only or of a type that does not take the element.
    bool setParameter(KeyView key, const ParameterElement& element);
    /// These add the parameter when it is missing, and do not mark it as changed.
    void setInteger(KeyView key, std::int32_t value);
    void setDouble(KeyView key, double value);
    void setString(KeyView key, const std::u16string& text);
    void setHandle(KeyView key, void* handle);
    /// Copies bytes into the storage of the element at `key`, without following a link.
    bool setValue(KeyView key, const void* bytes, std::uint32_t length);
    /// These two concern the set's own element.
    void setDescription(const char16_t* text);
    void setRelation(std::uint32_t kind, const char16_t* relation);
    /// Relates `element` to the parameter at `relation`; with no relation, to this set.
    void setElementRelation(ParameterElement& element, std::uint32_t kind,
                            const char16_t* relation);

    /// Values replace those of the same name, list items are appended, subsets merge in turn.
    void merge(ParameterSet& source);
    void assign(ParameterSet& source);

    // Copies for clients

    /// A link yields its target's value with its own attributes, a subset a link to itself.
    std::unique_ptr<ParameterElement> copyParameter(KeyView key);
    /// Fills the list that `head` begins with such copies, their relations resolved.
    void toList(ParameterElement& head);
    /// Replaces `elements` by copies of the children. A subset among them holds no set: the
    /// copies carry this level's values, never a share of the tree below it.
    void copyElementsTo(ParameterMap& elements);

    // Observers

    /// With a key, for that child, which must exist; otherwise for the whole set. Throws
    /// CriticalException when called by an observer of this set.
    void attachObserver(IParameterObserver* observer, KEY key = KEY::none);
    void detachObserver(IParameterObserver* observer, KEY key = KEY::none);
    /// Marks a parameter, or with no key this set, for the next notify(). False when absent.
    bool markChanged(KeyView key = {});
    /// Calls the observers of the whole set and of the marked parameters, the latest first.
    void notify();
    /// Sets a number, marks it and notifies this set.
    void changeInteger(KeyView key, std::int32_t value);

    /// Writes the set to the log.
    void dump(std::u16string_view title = u"#ParameterDump#", bool recursive = false);

private:
    friend class ParameterElement;
    friend class Observation;

    struct Registration
    {
        IParameterObserver* observer;
        KEY key;
        bool operator==(const Registration&) const = default;
    };

    /// An observer that is running, and the thread it runs on.
    struct RunningObserver
    {
        Registration registration;
        std::thread::id thread;
        bool disturbed = false; ///< it detached an observer of this set
    };

    struct Lookup
    {
        ParameterElement* element = nullptr;
        ParameterSet* holder = nullptr; ///< without an element: where the search ended
    };

    Lookup findElement(std::u16string_view key, bool follow, int linkDepth = 0);
    ParameterElement* child(std::u16string_view name);
    void rekey(KeyPath key);
    void disown(ParameterElement& element);
    void setOrAdd(KeyView key, ParameterElement element);
    bool assignTo(ParameterElement& target, const ParameterElement& element);
    bool retargetLink(ParameterElement& link, const ParameterElement& element);
    void bindConfiguration(KeyView configurationKey);
    void mergeChild(const std::u16string& name, const ParameterElement& element);
    std::unique_ptr<ParameterElement> listEntryFor(const std::u16string& name);
    void applyEnumerationDefault(ParameterElement& entry, const std::u16string& name);
    RunningObserver* runningHere();
    bool isDue(const Registration& registration);
    void callObserver(const Registration& registration, std::unique_lock<Mutex>& guard);
    void endNotification(bool clearChildren);
    void dumpTree(const std::u16string& prefix, int indent, std::u16string& out);

    ParameterMap m_elements;
    KeyPath m_key{u"$"};
    ParameterSet* m_parent = nullptr;
    ParameterElement* m_ownElement = nullptr;
    std::atomic<int> m_referenceCount = 0;
    std::vector<Registration> m_observers;
    std::vector<RunningObserver> m_running;
    /// Owns nothing; it expires with the set, which is how an Observation learns of that.
    std::shared_ptr<ParameterSet> m_lifetime;
};

} // namespace tamlin
