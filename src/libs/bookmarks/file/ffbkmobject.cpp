#include "bookmarks/file/ffbkmobject.h"

#include "bookmarks/file/usedbookmarkids.h"

#include "syncmodel/xml/streamhandler.h"
#include "syncmodel/xml/tagptrarray.h"

#include "platform/codepage.h"

#include <cmath>

namespace bookmarks {

using syncmodel::E_FAIL;
using syncmodel::S_OK;

namespace {

const QString kBookmarkName = u"FireFox Bookmark"_qs;

enum class Key {
    Href,
    AddDate,
    LastVisit,
    LastModified,
    ShortcutUrl,
    Icon,
    FeedUrl,
    Charset,
    Id,
    WebPanel,
    Count
};

struct KeyName
{
    Key key;
    const char16_t* name;
};

// Each word is tested against the first list, then against the second; in each list the first
// key that occurs in the word decides for it.
constexpr KeyName kFirstKeys[] = {
    {Key::Href, u"HREF"}, {Key::AddDate, u"ADD_DATE"}, {Key::LastVisit, u"LAST_VISIT"}};
constexpr KeyName kSecondKeys[] = {{Key::LastModified, u"LAST_MODIFIED"},
                                   {Key::ShortcutUrl, u"SHORTCUTURL"},
                                   {Key::Icon, u"ICON"},
                                   {Key::FeedUrl, u"FEEDURL"},
                                   {Key::Charset, u"LAST_CHARSET"},
                                   {Key::Id, u"ID"},
                                   {Key::WebPanel, u"WEB_PANEL"}};

template<std::size_t N>
void matchWord(const QString& word, const KeyName (&keys)[N], QString* values, bool* taken)
{
    for (const KeyName& key : keys) {
        bool found = false;
        QString value;
        const bool valued = AttributeValue(word, QString::fromUtf16(key.name), &found, &value);
        if (!found)
            continue;
        const int slot = int(key.key);
        if (valued && !taken[slot]) {
            values[slot] = value;
            taken[slot] = true;
        }
        return;
    }
}

void appendAnsi(CByteStream& out, const QString& text)
{
    out.AppendString(text, syncmodel::kAnsiCodePage);
}

/// Dates are unsigned in the file: one beyond 2^31 is written as it was read.
void appendNumber(CByteStream& out, const char* name, std::int32_t value)
{
    if (value != 0)
        appendAnsi(out,
                   QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name)).arg(std::uint32_t(value)));
}

void appendText(CByteStream& out, const char* name, const QString& value)
{
    if (!value.isEmpty())
        appendAnsi(out, QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), value));
}

} // namespace

std::int32_t SecondsFromEpoch(const QDateTime& time)
{
    const QDateTime wallClock(time.date(), time.time(), Qt::UTC);
    return std::int32_t(std::llround(double(wallClock.toMSecsSinceEpoch()) / 1000.0));
}

CFFBKMObject::CFFBKMObject()
{
    SetName(kBookmarkName);
}

void CFFBKMObject::SetId(const QString& id)
{
    m_id = id;
    UsedBookmarkIds::Add(id);
}

std::int32_t CFFBKMObject::SetAddDate(const QDateTime& time)
{
    m_added = SecondsFromEpoch(time);
    return m_added;
}

std::int32_t CFFBKMObject::SetLastModified(const QDateTime& time)
{
    m_modified = SecondsFromEpoch(time);
    return m_modified;
}

HRESULT CFFBKMObject::Parse(syncmodel::CTagPtrArray* tags, syncmodel::CStreamHandler* source,
                            int first, int last)
{
    if (!tags || !source)
        return E_FAIL;
    const syncmodel::CTag* start = tags->GetAt(first);
    const syncmodel::CTag* end = tags->GetAt(last);
    if (!start || !end || start->GetText() != u"<A>"_qs || end->GetText() != u"</A>"_qs)
        return E_FAIL;
    // Tags inside a title are entries of the file that the title would swallow, and write back
    // as markup: the bookmark is malformed.
    if (last != first + 1)
        return E_FAIL;
    m_title = TagTextBytes(*tags, *source, first, last).GetString(syncmodel::kUtf8CodePage);
    takeAttributes(start->GetAttributes());
    return !m_url.isEmpty() && !m_id.isEmpty() ? S_OK : syncmodel::S_FALSE;
}

void CFFBKMObject::takeAttributes(const QStringList& words)
{
    QString values[int(Key::Count)];
    bool taken[int(Key::Count)] = {};
    for (const QString& word : words) {
        if (word.isEmpty())
            continue;
        matchWord(word, kFirstKeys, values, taken);
        matchWord(word, kSecondKeys, values, taken);
    }
    auto text = [&](Key key) { return values[int(key)]; };
    auto number = [&](Key key) { return std::int32_t(text(key).toUInt()); };
    m_url = text(Key::Href);
    m_added = number(Key::AddDate);
    m_visited = number(Key::LastVisit);
    m_modified = number(Key::LastModified);
    m_shortcutUrl = text(Key::ShortcutUrl);
    m_icon = text(Key::Icon);
    m_feedUrl = text(Key::FeedUrl);
    m_lastCharset = text(Key::Charset);
    if (taken[int(Key::Id)])
        SetId(text(Key::Id));
    m_webPanel = text(Key::WebPanel).toLower() == u"true"_qs;
}

HRESULT CFFBKMObject::WriteHtml(CByteStream* out, int mode)
{
    if (mode != kHtmlMode || !out)
        return E_FAIL;
    CByteStream html;
    appendAnsi(html, u"<DT><A"_qs);
    appendText(html, "HREF", m_url);
    appendNumber(html, "ADD_DATE", m_added);
    appendNumber(html, "LAST_VISIT", m_visited);
    appendNumber(html, "LAST_MODIFIED", m_modified);
    appendText(html, "SHORTCUTURL", m_shortcutUrl);
    appendText(html, "ICON", m_icon);
    appendText(html, "FEEDURL", m_feedUrl);
    if (m_webPanel)
        appendAnsi(html, u" WEB_PANEL=\"true\""_qs);
    appendAnsi(html, u" LAST_CHARSET=\"UTF-8\""_qs);
    appendText(html, "ID", m_id);
    appendAnsi(html, u">"_qs);
    html.AppendString(m_title, syncmodel::kUtf8CodePage);
    appendAnsi(html, u"</A>\r\n"_qs);
    if (!m_description.isEmpty()) {
        appendAnsi(html, u"<DD>"_qs);
        html.AppendString(m_description, syncmodel::kUtf8CodePage);
        appendAnsi(html, u"\r\n"_qs);
    }
    *out = std::move(html);
    return S_OK;
}

} // namespace bookmarks
