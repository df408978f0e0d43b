#pragma once

#include "logml/elementstore.h"
#include "logml/logobject.h"

#include "platform/export.h"
#include "syncmodel/results.h"

#include <QMultiHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace logml {

/// The elements of one sync log, in order, with the counts of its warnings and changes. The
/// progress sink appends to it during a run and writes it at the end; the reader fills it from
/// a file in the order of the records' sort keys. It owns its elements.
class KAVREL_EXPORT CLogObjectPtrArray
{
public:
    CLogObjectPtrArray();
    ~CLogObjectPtrArray();
    CLogObjectPtrArray(const CLogObjectPtrArray&) = delete;
    CLogObjectPtrArray& operator=(const CLogObjectPtrArray&) = delete;

    int GetSize() const { return m_elements.size(); }
    /// Null outside the list, and for an element deleted by `DeleteAll`.
    CLogObject* GetAt(int index) const;

    /// Appends and counts a warning or a change: the element's index.
    int Add(std::unique_ptr<CLogObject> element);
    /// Inserts by sort key between `low` and `high` (-1 for the whole list): the index. An
    /// element without a key is appended. The keys of the elements in the list are those they
    /// had when they came in or at the last `BuildDocument`, which makes the records' keys.
    int InsertSorted(std::unique_ptr<CLogObject> element, int low = -1, int high = -1);
    /// Empties the list and its counts.
    void RemoveAll();
    /// Deletes every element; the places stay until `RemoveAll`. The number of places.
    int DeleteAll();
    /// Counts each warning of the same title and first text once: the number merged. With
    /// `relabel`, each repeat becomes a debug element that names the warning it repeats.
    int MergeDuplicateWarnings(bool relabel);
    /// The number of distinct warnings.
    int GetWarningCount();
    /// The name that the log is listed under: the title of its first `FName` element.
    QString GetFileName();
    CLogObjectPtrArray& SetRotateArchives(bool rotate)
    {
        m_bRotateArchives = rotate;
        return *this;
    }

    /// Writes the log to `path`, the older logs moved on first in archive mode: 0 when an
    /// element was written, 1 for an empty body, E_INVALIDARG for an empty path, E_FAIL when the
    /// file could not be written, which leaves the file that was there.
    syncmodel::HRESULT WriteLog(const QString& path, const QString& title, bool addToRecent);
    /// Starts the log viewer on the last log written: above 32 when it started, 2 without a log
    /// written, 32 or less when the viewer could not be started.
    int ShowLog();

    /// The log as a LogML document, WBXML or XML text, under the title and the time
    /// ("20090105T143000"); `hasElements` tells whether an element was written.
    syncmodel::CByteStream BuildDocument(const QString& title, const QString& time, bool binary,
                                         bool* hasElements = nullptr);

    bool m_bModified = true;
    QString m_strHeaderTitle;
    QString m_strHeaderTime;
    QString m_strFileName;
    bool m_bRotateArchives = false;
    int m_nWarnings = 0;
    int m_nChanges = 0;
    QString m_strLastPath;
    bool m_bWarningsMerged = false;
    /// A `Wrn` element that repeats the title and first text of an earlier one, its group and
    /// its code. The title, first text and code of an element are fixed once it is in the list.
    /// Merging reads every one of them, so they are kept small: a list holds far fewer than 2^32
    /// groups.
    struct Warning
    {
        CLogObject* element;
        std::uint32_t group;
        std::int32_t code;
    };
    /// The repeats not merged yet, in the order they were appended. Held by element, not by
    /// position, so that records inserted in sort order before them leave the list right.
    std::vector<Warning> m_repeatedWarnings;

private:
    /// Files a `Wrn` element under its title and first text: the group that it repeats, or none
    /// when it is the first of a group of its own.
    std::optional<std::uint32_t> fileWarning(CLogObject& warning);
    /// Appends and counts, as `Add` does, keeping the list's order.
    int append(std::unique_ptr<CLogObject> element);
    /// `CompareSortKey` of the element at `index` against `element`, 1 for an empty place.
    int compareWithElementAt(int index, const CLogObject& element, const SortPrefix& elementPrefix,
                             ElementStore::Cursor& cursor) const;
    /// The place of a sorted insertion into the whole list while `m_bSortedByInsertion` holds.
    int sortedPosition(const CLogObject& element, const SortPrefix& elementPrefix) const;

    ElementStore m_elements;
    /// Whether every element came in through a sorted insertion over the whole list, or without
    /// a key at its end, and no key was made since: then the keyed elements are in order and
    /// those without a key follow them, and a sorted insertion need not probe place by place.
    bool m_bSortedByInsertion = true;
    /// The first warning of each group, and the groups by the hash of title and first text:
    /// a warning is grouped when it is appended, so that the distinct warnings are the groups
    /// and merging is one pass over the repeats.
    std::vector<CLogObject*> m_groupFirsts;
    QMultiHash<std::size_t, std::uint32_t> m_groupsByHash;
};

} // namespace logml
