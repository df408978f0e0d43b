// The task summary's XML. Texts that come from the user or the settings (application names, the
// bookmark root, the date of the last run) are escaped, so that no name can end or add elements.

#include "quenlo2/run/tasksummary.h"

#include "syncmodel/maps/mapsetup.h"
#include "syncmodel/setup/synchsetup.h"

#include <QStringList>

#include <array>
#include <optional>

namespace quenlo2 {

using namespace syncmodel;

namespace {

// Both ends are included: four data types share the one calendar category, and any one of them
// turns it on.
constexpr int kFirstCalendarType = 0;
constexpr int kLastCalendarType = 3;

enum class Category { Calendar, Contacts, Email, Notes, Bookmarks };
// Sets the order of the categories inside an application's element. Its size is also the size of
// Applications::ofCategory, which is indexed by the enum's value, so a new category has to be
// added in both places.
constexpr std::array kCategoryOrder = {Category::Calendar, Category::Contacts, Category::Email,
                                       Category::Notes, Category::Bookmarks};

struct CategoryInfo
{
    const char16_t* name;
    // The data type whose synchronisation and conflict modes are written for the category. For the
    // calendar these are the modes of kAppointments; the other calendar types' modes do not
    // appear.
    int modeType;
};

CategoryInfo infoOf(Category category)
{
    switch (category) {
    case Category::Calendar:
        return {u"Calendar", kAppointments};
    case Category::Contacts:
        return {u"Contacts", kContacts};
    case Category::Email:
        return {u"Email", kEmail};
    case Category::Notes:
        return {u"Notes", kNotes};
    case Category::Bookmarks:
        return {u"Bookmarks", kBookmarks};
    }
    return {u"", 0};
}

bool isEnabled(const CSynchSetup& setup, Category category)
{
    if (category == Category::Calendar) {
        for (int type = kFirstCalendarType; type <= kLastCalendarType; ++type) {
            if (setup.IsDataTypeEnabled(type))
                return true;
        }
        return false;
    }
    return setup.IsDataTypeEnabled(infoOf(category).modeType) != 0;
}

QString escaped(const QString& text)
{
    // Double quotes are replaced as well as angle brackets and ampersands, so the result fits the
    // quoted name attribute as well as an element's text.
    return text.toHtmlEscaped();
}

QString range(const char16_t* element, std::int16_t value, std::int16_t interval)
{
    return u"<%1><value>%2</value><interval>%3</interval></%1>"_qs.arg(
        QString::fromUtf16(element), QString::number(value), QString::number(interval));
}

QString modes(const CSynchSetup& setup, int type)
{
    // The mode is cut to 16 bits and widened again with its sign before it is printed in
    // hexadecimal. Padding fills up to four digits but never shortens: 0x12 gives 0x0012, while
    // 0x8001 gives 0xFFFF8001.
    const auto mode = std::uint32_t(std::int32_t(std::int16_t(setup.GetDataSynchMode(type))));
    const auto conflict = std::int16_t(setup.GetDataConflictMode(type));
    return u"<sync-mode>0x%1</sync-mode><conflict-mode>%2</conflict-mode>"_qs.arg(
        QString::number(mode, 16).toUpper().rightJustified(4, u'0'), QString::number(conflict));
}

QString emailOptions(const CSynchSetup& setup)
{
    struct Folder
    {
        std::uint32_t bit;
        const char16_t* name;
    };
    // The table's order is the order in the output, not that of the bits: a mask of 0x9 lists
    // Inbox, then Draft.
    static constexpr Folder kFolders[] = {
        {0x8, u"Inbox"}, {0x2, u"Outbox"}, {0x1, u"Draft"}, {0x4, u"Sent"}};
    QString text = range(u"range-start", setup.GetStartCount(kEmail), setup.GetStartUnit(kEmail));
    for (const Folder& folder : kFolders) {
        if (setup.GetFolderMask() & folder.bit)
            text += u"<folder>"_qs + QString::fromUtf16(folder.name) + u"</folder>"_qs;
    }
    // The value reads inverted, but the clients of the summary rely on it as it stands.
    text += u"<attachments>%1</attachments>"_qs.arg(setup.GetExcludeAttachments() ? u"true"_qs
                                                                                  : u"false"_qs);
    // Divides by 1024 and drops the remainder: 5120 is written as 5, and 1000 as 0.
    text += u"<limit>%1</limit>"_qs.arg(setup.GetMemoLimit() >> 10);
    return text;
}

QString categoryElement(const CSynchSetup& setup, Category category)
{
    const CategoryInfo info = infoOf(category);
    QString text = u"<category name=\"%1\">"_qs.arg(QString::fromUtf16(info.name));
    switch (category) {
    case Category::Calendar:
        text += range(u"range-start", setup.GetStartCount(kAppointments),
                      setup.GetStartUnit(kAppointments));
        text +=
            range(u"range-end", setup.GetEndCount(kAppointments), setup.GetEndUnit(kAppointments));
        break;
    case Category::Email:
        text += emailOptions(setup);
        break;
    case Category::Bookmarks:
        text += u"<root>"_qs + escaped(setup.GetBookmarkRoot()) + u"</root>"_qs;
        break;
    // Contacts and notes have no options of their own and get just the modes that are added below.
    default:
        break;
    }
    return text + modes(setup, info.modeType) + u"</category>"_qs;
}

/// The PC applications in the order of their first data type, and the application of each
/// category.
struct Applications
{
    QStringList keys;
    // Positions in `keys`, empty for a category whose data types name no application.
    std::array<std::optional<qsizetype>, kCategoryOrder.size()> ofCategory;
};

Category categoryOfType(int type)
{
    switch (type) {
    case kContacts:
        return Category::Contacts;
    case kBookmarks:
        return Category::Bookmarks;
    case kEmail:
        return Category::Email;
    case kNotes:
        return Category::Notes;
    default:
        return Category::Calendar;
    }
}

// Walks the data types in order and lists each application key once, at its first use. Several
// calendar types write the same slot, so the last one with a key decides: if the first names A and
// a later one B, the calendar goes to B, while A stays in the list.
Applications applicationsOf(const CSynchSetup& setup)
{
    Applications applications;
    for (int type = kAppointments; type <= kNotes; ++type) {
        const QString key = setup.GetApplicationKey(kPcNode, type);
        if (key.isEmpty())
            continue;
        qsizetype index = applications.keys.indexOf(key);
        if (index < 0) {
            applications.keys.append(key);
            index = applications.keys.size() - 1;
        }
        applications.ofCategory[std::size_t(categoryOfType(type))] = index;
    }
    return applications;
}

} // namespace

QString TaskSummaryOf(const CSynchSetup& setup)
{
    const Applications applications = applicationsOf(setup);
    QString summary = u"<?xml version=\"1.0\" encoding=\"utf-8\" ?><task-summary>"_qs;
    summary += u"<last-sync>"_qs + escaped(setup.GetLastSynchronisedDate()) + u"</last-sync>"_qs;
    // The result goes through an unsigned type, so that a negative code prints as its eight
    // hexadecimal digits: -1 gives 0xFFFFFFFF and 0 gives 0x00000000.
    summary += u"<last-result>0x%1</last-result>"_qs.arg(
        QString::number(std::uint32_t(setup.GetLastAppResult()), 16)
            .toUpper()
            .rightJustified(8, u'0'));
    for (qsizetype index = 0; index < applications.keys.size(); ++index) {
        const QString name =
            GetEngineDisplayName(applications.keys[index], kPcNode, &setup, nullptr, nullptr);
        summary += u"<pim-app name = \"%1\">"_qs.arg(escaped(name));
        for (const Category category : kCategoryOrder) {
            // An empty optional never equals an index, so a category without an application is
            // written nowhere. An application whose categories are all switched off still gets its
            // element, with a name and no categories.
            if (applications.ofCategory[std::size_t(category)] == index
                && isEnabled(setup, category))
                summary += categoryElement(setup, category);
        }
        summary += u"</pim-app>"_qs;
    }
    return summary + u"</task-summary>"_qs;
}

} // namespace quenlo2
