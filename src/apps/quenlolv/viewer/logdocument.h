#pragma once

#include "quenlolv/viewer/entryformatter.h"
#include "quenlolv/viewer/logloader.h"
#include "quenlolv/viewer/logobjectformatter.h"
#include "quenlolv/viewer/pagestore.h"
#include "quenlolv/viewer/sessiontree.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {
class ResourceModule;
}
namespace syncmodel {
class CTimeZoneInfoHelper;
}

namespace quenlolv {

/// What the pages of a viewer take from its surroundings.
struct ViewerContext
{
    /// The language module's texts: the string of the id, empty without one.
    std::function<QString(std::uint32_t)> strings;
    /// Where page templates and pictures are looked up: the theme module, then the language one.
    const platform::ResourceModule* theme = nullptr;
    const platform::ResourceModule* language = nullptr;
    syncmodel::CTimeZoneInfoHelper* zones = nullptr;
    std::uint16_t nameOrder = 0;
    bool arabic = false;
    bool showErrorCodes = false;
    /// Theme colours 22 (dialog text), 23 (table headings) and 24 (table values), 0x00BBGGRR.
    std::uint32_t textColour = 0;
    std::uint32_t headingColour = 0xE1E1E1;
    std::uint32_t valueColour = 0xF5F5F5;
    QString programFolder;
    QString resourceFolder;
};

/// The logs that one viewer shows since its last reset, their session tree and the pages of its
/// items. Each log keeps its own elements until the next reset, so every entry shows its own.
/// A page is made once, in memory; only a page that is shown becomes a file.
class CLogDocument
{
public:
    explicit CLogDocument(ViewerContext context);
    ~CLogDocument();

    /// Forgets the logs, the tree's entries and every page and picture.
    void Reset();
    /// Adds a log that was read to the tree; a log that did not read leaves the tree as it was.
    void AddLog(LoadedLog loaded);
    /// Removes the empty categories; done after each set of files.
    void PruneTree() { m_tree.PruneTree(); }

    CSessionTree& tree() { return m_tree; }
    const CSessionTree& tree() const { return m_tree; }
    /// The log read last, or null.
    logml::CLogObjectPtrArray* lastLog() const;
    const logml::CLogObject* object(ObjectRef ref) const;

    /// The item's page, made on the first call; empty for a fixed node without a page of its
    /// own unless `force` (the selection of that node).
    QString PageText(int item, bool force = true);
    /// The page as a file of the viewer's folder, written when first asked for; empty when the
    /// item has no page.
    QString PageFile(int item);
    /// The first item after `start` in preorder whose tree text or page holds the text; -1.
    int FindFrom(int start, const QString& text, bool matchCase);

    QString folder() const { return m_store.folder(); }

    /// The placeholders of a template filled, the item text last.
    QString BuildPage(const QString& page, const QString& itemText) const;
    QString BuildSummaryTable() const;
    /// The summary template with no item text.
    QString GetSummaryPage() const;
    QString LoadHtmlResource(std::uint32_t id) const;

private:
    QString composePage(int item) const;
    QString listing(int item) const;
    /// A rule, the child's tree text escaped and a break.
    void appendListedLine(QString& lines, int child) const;
    void appendListedLines(QString& lines, const std::vector<int>& items) const;
    void PreparePagePictures();
    QString storePicture(const QByteArray& bytes);
    bool ItemContentContains(int item, const QString& text, bool matchCase);

    ViewerContext m_context;
    CSessionTree m_tree;
    CPageStore m_store;
    CEntryFormatter m_entries;
    CLogObjectFormatter m_objects;
    std::vector<std::unique_ptr<logml::CLogObjectPtrArray>> m_logs;
    /// Per item: the index of its page in m_pages, 0 for none yet.
    std::vector<int> m_pageOfItem;
    /// Element 0 is no page.
    std::vector<QString> m_pages;
    std::vector<QString> m_searchable;
    std::vector<QString> m_pageFiles;
    QString m_strLogoPath;
    QString m_strBackgroundPath;
};

} // namespace quenlolv
