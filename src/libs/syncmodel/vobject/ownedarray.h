#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace syncmodel {

/// An array that owns its elements, in order. Indices outside the array give null or do nothing.
template<typename Element>
class COwnedArray
{
public:
    COwnedArray() = default;
    COwnedArray(const COwnedArray&) = delete;
    COwnedArray& operator=(const COwnedArray&) = delete;
    COwnedArray(COwnedArray&&) noexcept = default;
    COwnedArray& operator=(COwnedArray&&) noexcept = default;

    int GetSize() const { return int(m_elements.size()); }
    bool IsEmpty() const { return m_elements.empty(); }
    Element* GetAt(int index) const
    {
        return index >= 0 && index < GetSize() ? m_elements[std::size_t(index)].get() : nullptr;
    }
    Element* operator[](int index) const { return GetAt(index); }

    /// Appends and answers the element's index.
    int Add(std::unique_ptr<Element> element)
    {
        m_elements.push_back(std::move(element));
        return GetSize() - 1;
    }
    /// Puts the element before `index`; an index beyond the end appends.
    void InsertAt(int index, std::unique_ptr<Element> element)
    {
        index = std::clamp(index, 0, GetSize());
        m_elements.insert(m_elements.begin() + index, std::move(element));
    }
    /// Hands the element over and closes the gap.
    std::unique_ptr<Element> TakeAt(int index)
    {
        if (index < 0 || index >= GetSize())
            return nullptr;
        std::unique_ptr<Element> element = std::move(m_elements[std::size_t(index)]);
        m_elements.erase(m_elements.begin() + index);
        return element;
    }
    void RemoveAt(int index) { TakeAt(index); }
    /// The index of the element by identity, or −1.
    int IndexOf(const Element* element) const
    {
        for (int i = 0; i < GetSize(); ++i) {
            if (m_elements[std::size_t(i)].get() == element)
                return i;
        }
        return -1;
    }
    /// Hands every element over, in order, and empties the array.
    std::vector<std::unique_ptr<Element>> TakeAll() { return std::exchange(m_elements, {}); }
    /// Deletes every element and empties the array.
    void DeleteAll() { m_elements.clear(); }

    auto begin() const { return m_elements.begin(); }
    auto end() const { return m_elements.end(); }

private:
    std::vector<std::unique_ptr<Element>> m_elements;
};

} // namespace syncmodel
