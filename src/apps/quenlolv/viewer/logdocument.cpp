/*
 * Keeps the loaded logs with their tree and composes the HTML page of a tree item when it is asked
 * for. AddLog stores a log and extends the tree; PageText then picks a template, has BuildPage
 * fill it and keeps the result, from which PageFile and the search work. m_pageOfItem maps an item
 * to one index shared by m_pages, m_searchable and m_pageFiles, so these three must grow together,
 * and index 0 stays reserved. Reset sets up that shared state, which is why the constructor ends
 * with it.
 */
#include "quenlolv/viewer/logdocument.h"

#include "quenlolv/viewer/searchabletext.h"
#include "quenlolv/viewer/viewerstrings.h"

#include "logml/logobjectptrarray.h"
#include "platform/resources/formatmessage.h"
#include "platform/resources/resourcemodule.h"
#include "platform/textdirection.h"
#include "syncmodel/timing/html.h"

namespace quenlolv {

namespace {

using namespace syncmodel;
using logml::CLogObject;

// Zero can stand for "no page" because Reset fills element 0 of the page vectors with an empty
// string, so the first real page gets index 1.
constexpr int kNoPage = 0;

// The colour holds red in its lowest byte, while HTML wants red first, so the bytes are written
// from the low end up: 0x00112233 gives "332211". Callers put the "#" in front.
QString colourText(std::uint32_t colour)
{
    return platform::formatMessage(u"%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF,
                                   (colour >> 16) & 0xFF);
}

// The default result also serves as a test: composePage takes kTemplateObject to mean that the
// kind has no listing page of its own.
std::uint32_t listingTemplate(int kind)
{
    switch (kind) {
    case kLogAdd:
        return kTemplateAdded;
    case kLogMod:
        return kTemplateModified;
    case kLogDel:
        return kTemplateDeleted;
    case kLogCon:
        return kTemplateConflicts;
    case kLogMat:
        return kTemplateMatched;
    case kLogOvr:
        return kTemplateOverwritten;
    case kLogWrn:
        return kTemplateWarnings;
    default:
        return kTemplateObject;
    }
}

} // namespace

CLogDocument::CLogDocument(ViewerContext context)
    : m_context(std::move(context))
    , m_tree(m_context.strings)
    , m_entries(
          m_context.strings, [this](const QByteArray& bytes) { return storePicture(bytes); },
          m_context.zones, m_context.nameOrder, kViewerTestingLevel)
    , m_objects(m_entries, m_context.strings, m_context.showErrorCodes)
{
    Reset();
}

CLogDocument::~CLogDocument() = default;

void CLogDocument::Reset()
{
    // The tree goes first because m_pageOfItem is sized from what it still holds after its reset.
    // The pictures come last, since they are written to the store that has just been reset.
    m_tree.Reset();
    m_store.ResetTempFiles();
    m_logs.clear();
    m_pages.assign(1, QString());
    m_searchable.assign(1, QString());
    m_pageFiles.assign(1, QString());
    m_pageOfItem.assign(std::size_t(m_tree.size()), kNoPage);
    PreparePagePictures();
}

void CLogDocument::AddLog(LoadedLog loaded)
{
    if (!loaded.opened || loaded.result != S_OK || !loaded.log)
        return;
    // The log's position in m_logs is the number handed to BuildTree, and object() uses ref.log as
    // an index into the same vector. Logs may therefore only be appended between resets, not
    // removed or reordered.
    m_logs.push_back(std::move(loaded.log));
    m_tree.BuildTree(*m_logs.back(), int(m_logs.size()) - 1);
    // Growing the vector keeps the page numbers of earlier items and marks the new ones as having
    // no page yet.
    m_pageOfItem.resize(std::size_t(m_tree.size()), kNoPage);
}

logml::CLogObjectPtrArray* CLogDocument::lastLog() const
{
    return m_logs.empty() ? nullptr : m_logs.back().get();
}

// Gives null for an invalid reference or a log number outside m_logs. The element belongs to its
// log, so the pointer must not be kept across Reset.
const CLogObject* CLogDocument::object(ObjectRef ref) const
{
    if (!ref.isValid() || std::size_t(ref.log) >= m_logs.size())
        return nullptr;
    return m_logs[std::size_t(ref.log)]->GetAt(ref.object);
}

// Both pictures come from the theme module alone. Without a theme, or when it lacks the picture,
// the path stays empty and BuildPage fills the placeholder with nothing.
void CLogDocument::PreparePagePictures()
{
    auto extract = [this](std::uint32_t id, const QString& prefix) {
        const platform::ResourceModule* module = m_context.theme;
        const std::optional<QByteArray> bytes =
            module ? module->data(platform::ResourceType::Png, id) : std::nullopt;
        return bytes ? m_store.Store(prefix, u".png"_qs, *bytes) : QString();
    };
    m_strLogoPath = extract(kLogoPicture, u"logo"_qs);
    m_strBackgroundPath = extract(kBackgroundPicture, u"bg"_qs);
}

// Reached through the callback that the constructor gives to m_entries, so composing a page may
// add files to m_store even though composePage is const.
QString CLogDocument::storePicture(const QByteArray& bytes)
{
    return m_store.Store(u"Picture"_qs, {}, bytes);
}

QString CLogDocument::LoadHtmlResource(std::uint32_t id) const
{
    // The theme is asked first, so its template overrides the language module's template of the
    // same id; a module that is null is passed over.
    for (const platform::ResourceModule* module : {m_context.theme, m_context.language}) {
        if (!module)
            continue;
        if (const std::optional<QByteArray> bytes = module->data(platform::ResourceType::Html, id))
            return QString::fromUtf8(*bytes);
    }
    return {};
}

// Counts come from the tree, where side 0 is the phone and side 1 the computer. With 2 and 3
// added, 1 and 0 modified, 0 and 4 deleted, the rows end in 5, 1 and 4, and the last row reads 3,
// 7 and 10.
QString CLogDocument::BuildSummaryTable() const
{
    const QString heading = u"#"_qs + colourText(m_context.headingColour);
    const QString value = u"#"_qs + colourText(m_context.valueColour);
    const auto& strings = m_context.strings;
    // The total label is set bold except in Arabic; the same label heads the last column and the
    // last row.
    const QString totalLabel =
        HtmlCenter(m_context.arabic ? strings(kStringTotal) : HtmlBold(strings(kStringTotal)));
    auto number = [](int count) { return QString::number(count); };
    QString table = HtmlTableStart(100, 1, 0) + HtmlRowStart() + HtmlCell({}, u"top"_qs, -1)
                    + HtmlRuledCell(HtmlCenter(strings(kStringPhoneSide)), heading)
                    + HtmlRuledCell(HtmlCenter(strings(kStringComputerSide)), heading)
                    + HtmlRuledCell(totalLabel, heading) + HtmlRowEnd();
    int totals[2] = {0, 0};
    for (const auto& [label, kind] :
         {std::pair{kStringAdded, kLogAdd}, std::pair{kStringModified, kLogMod},
          std::pair{kStringDeleted, kLogDel}}) {
        const int phone = m_tree.count(kind, 0);
        const int computer = m_tree.count(kind, 1);
        totals[0] += phone;
        totals[1] += computer;
        table += HtmlRowStart() + HtmlRuledCell(HtmlCenter(strings(label)), heading)
                 + HtmlShadedCell(HtmlCenter(number(phone)), value, u"top"_qs)
                 + HtmlShadedCell(HtmlCenter(number(computer)), value, u"top"_qs)
                 + HtmlShadedCell(HtmlBold(HtmlCenter(number(phone + computer))), value, u"top"_qs)
                 + HtmlRowEnd();
    }
    table += HtmlRowStart() + HtmlRuledCell(totalLabel, heading);
    for (const int total : {totals[0], totals[1], totals[0] + totals[1]})
        table += HtmlShadedCell(HtmlCenter(HtmlBold(number(total))), value, u"top"_qs);
    return table + HtmlRowEnd() + HtmlTableEnd();
}

QString CLogDocument::BuildPage(const QString& page, const QString& itemText) const
{
    const auto& strings = m_context.strings;
    // Asked of the language module directly, not through m_context.strings; a missing module or
    // string leaves the placeholder's place empty.
    const std::optional<QString> rightToLeft =
        m_context.language ? m_context.language->string(3146) : std::nullopt;
    // The table is built only for a page that holds its placeholder, which spares the other pages
    // that work. Titles and texts go through MakeSearchable, while paths, colours and the
    // character set are put in as they are.
    const std::pair<const char16_t*, QString> replacements[] = {
        {u"#SUMMARYTABLE#", page.contains(u"#SUMMARYTABLE#") ? BuildSummaryTable() : QString()},
        {u"#CURRENTPATH#", m_context.programFolder},
        {u"#WARNINGS#", platform::formatMessage(u"%d", m_tree.count(kLogWrn))},
        {u"#SUMMARYTITLE#", strings(3130)},
        {u"#CHARSET#", strings(3131)},
        {u"#ADDTITLE#", MakeSearchable(strings(3132))},
        {u"#ADDTEXT#", MakeSearchable(strings(3133))},
        {u"#MODTITLE#", MakeSearchable(strings(3140))},
        {u"#MODTEXT#", MakeSearchable(strings(3141))},
        {u"#DELTITLE#", MakeSearchable(strings(3136))},
        {u"#DELTEXT#", MakeSearchable(strings(3137))},
        {u"#MATTITLE#", MakeSearchable(strings(3138))},
        {u"#MATTEXT#", MakeSearchable(strings(3139))},
        {u"#CONFLICTTITLE#", MakeSearchable(strings(3134))},
        {u"#CONFLICTTEXT#", MakeSearchable(strings(3135))},
        {u"#OVRTITLE#", MakeSearchable(strings(3142))},
        {u"#OVRTEXT#", MakeSearchable(strings(3143))},
        {u"#WARNTITLE#", MakeSearchable(strings(3144))},
        {u"#WARNTEXT#", MakeSearchable(strings(3145))},
        {u"#BACKGROUNDPATH#", m_strBackgroundPath},
        {u"#LOGOPATH#", m_strLogoPath},
        {u"#RTL#", rightToLeft.value_or(QString())},
        {u"#RESOURCEPATH#", m_context.resourceFolder},
        {u"#DIALOGTEXTCOLOUR#", u"#"_qs + colourText(m_context.textColour)},
    };
    QString filled = page;
    // The replacements run in array order over the whole page, so a value that itself contains a
    // later placeholder has that one filled too. Keep this in mind when adding or moving an entry.
    for (const auto& [placeholder, value] : replacements)
        filled.replace(QString::fromUtf16(placeholder), value);
    // Last, so that nothing a log holds is taken for a placeholder.
    return ReplaceWithSearchable(filled, u"#ITEMTEXT#", itemText);
}

void CLogDocument::appendListedLine(QString& lines, int child) const
{
    static const QString rule = HtmlRule();
    static const QString lineBreak = HtmlBreaks(1);
    lines += rule;
    const QString& text = m_tree.item(child).text;
    // PageText gives a title only to the direct children of the item it composes. Entries one
    // level lower, under the side nodes of a category, can still arrive here without one and get
    // the untitled template instead.
    if (text.isEmpty()) {
        lines +=
            BuildPage(LoadHtmlResource(kTemplateUntitledLine), m_context.strings(kStringNoTitle));
    } else {
        AppendEscapedHtml(lines, platform::withNumbersLeftToRight(text));
    }
    lines += lineBreak;
}

void CLogDocument::appendListedLines(QString& lines, const std::vector<int>& items) const
{
    // In a large log the items and their titles lie far apart and beyond the caches: the ones a
    // few lines ahead are asked for early, so that their reads overlap rather than wait in turn.
    constexpr std::size_t kTitlesAhead = 16;
    // Items are fetched twice as far ahead as titles because the address of a title is read from
    // its item. At position 0 item 32 and the title of item 16 are requested; by position 16 item
    // 32 has had time to arrive when its title is asked for.
    constexpr std::size_t kItemsAhead = 2 * kTitlesAhead;
    for (std::size_t at = 0; at < items.size(); ++at) {
        // Both bounds checks are needed because the list is indexed before the prefetch happens. A
        // list of 32 items or fewer gets no item prefetch at all.
        if (at + kItemsAhead < items.size())
            __builtin_prefetch(&m_tree.item(items[at + kItemsAhead]));
        if (at + kTitlesAhead < items.size())
            __builtin_prefetch(m_tree.item(items[at + kTitlesAhead]).text.constData());
        appendListedLine(lines, items[at]);
    }
}

// Lists the children of a fixed node. For the added, modified and deleted categories the side
// nodes are flattened: their entries are listed one after the other and the side nodes' own texts
// are left out.
QString CLogDocument::listing(int item) const
{
    QString lines;
    const TreeItem& node = m_tree.item(item);
    // A negative side marks a node that belongs to neither phone nor computer.
    const bool category = node.side < 0;
    const bool sides =
        category && (node.kind == kLogAdd || node.kind == kLogMod || node.kind == kLogDel);
    if (!sides) {
        appendListedLines(lines, node.children);
        return lines;
    }
    for (const int child : node.children) {
        if (m_tree.item(child).isFixed())
            appendListedLines(lines, m_tree.item(child).children);
        else
            appendListedLine(lines, child);
    }
    return lines;
}

QString CLogDocument::GetSummaryPage() const
{
    return BuildPage(LoadHtmlResource(kTemplateSummary), {});
}

QString CLogDocument::composePage(int item) const
{
    const TreeItem& node = m_tree.item(item);
    if (item == m_tree.summaryNode())
        return GetSummaryPage();
    // An entry whose element cannot be found still gets the object template, with an empty item
    // text. The node's notice flag tells the formatter to keep the markup in the element's text.
    if (!node.isFixed()) {
        const CLogObject* element = object(node.object);
        const QString fragment =
            element ? m_objects.FormatLogObject(*element, node.notice) : QString();
        return BuildPage(LoadHtmlResource(kTemplateObject), fragment);
    }
    // A side node, or a category whose kind has a listing template, shows its entries. Other fixed
    // nodes get the object template with no text.
    const bool listed = node.side >= 0 || listingTemplate(node.kind) != kTemplateObject;
    const std::uint32_t id = listed ? listingTemplate(node.kind) : kTemplateObject;
    return BuildPage(LoadHtmlResource(id), listed ? listing(item) : QString());
}

QString CLogDocument::PageText(int item, bool force)
{
    if (item < 0 || item >= m_tree.size())
        return {};
    // The reference stays valid up to the assignment below because nothing in between resizes
    // m_pageOfItem. A page already made is returned even when `force` is false.
    int& page = m_pageOfItem[std::size_t(item)];
    if (page != kNoPage)
        return m_pages[std::size_t(page)];
    if (!force && m_tree.item(item).isFixed())
        return {};
    // Entries without a title are listed under the text that says so.
    if (m_tree.item(item).isFixed()) {
        // This must come before composePage, which reads the titles from the tree. The text stays
        // in the tree, so FindFrom can match it as well.
        for (const int child : m_tree.item(item).children) {
            if (m_tree.item(child).text.isEmpty() && !m_tree.item(child).isFixed())
                m_tree.SetText(child, m_context.strings(kStringNoTitle));
        }
    }
    const QString text = composePage(item);
    // An empty result is not recorded, so the next call composes the page again.
    if (text.isEmpty())
        return {};
    // The index is taken before the push, and all three vectors gain one element so that it fits
    // each of them.
    page = int(m_pages.size());
    m_pages.push_back(text);
    m_searchable.push_back(QString());
    m_pageFiles.push_back(QString());
    return text;
}

QString CLogDocument::PageFile(int item)
{
    if (PageText(item).isEmpty())
        return {};
    const int page = m_pageOfItem[std::size_t(item)];
    // Taken only after PageText has run, since a new page may reallocate m_pageFiles and leave an
    // earlier reference dangling.
    QString& file = m_pageFiles[std::size_t(page)];
    if (file.isEmpty())
        file = m_store.StorePage(m_pages[std::size_t(page)]);
    return file;
}

bool CLogDocument::ItemContentContains(int item, const QString& text, bool matchCase)
{
    // Without `force`, a fixed node takes part in the search only if its page was already made,
    // for example by being selected; pages of entries are composed here as needed.
    if (PageText(item, false).isEmpty())
        return false;
    const int page = m_pageOfItem[std::size_t(item)];
    QString& searchable = m_searchable[std::size_t(page)];
    if (searchable.isEmpty())
        searchable = ExtractSearchableText(m_pages[std::size_t(page)]);
    return searchable.contains(text, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

// The search begins behind `start`, so passing the last hit finds the next one; a negative `start`
// begins at the first root. It does not wrap around, and an empty tree gives -1.
int CLogDocument::FindFrom(int start, const QString& text, bool matchCase)
{
    const Qt::CaseSensitivity sensitivity = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const std::vector<int> roots = m_tree.roots();
    const int first = start >= 0 ? m_tree.Successor(start) : (roots.empty() ? -1 : roots.front());
    for (int item = first; item >= 0; item = m_tree.Successor(item)) {
        // The tree text is tested first because the page test may have to compose a page.
        if (m_tree.item(item).text.contains(text, sensitivity))
            return item;
        if (ItemContentContains(item, text, matchCase))
            return item;
    }
    return -1;
}

} // namespace quenlolv
