/*
 * Turns the bytes of a property name into text, going through a fixed table of common names before
 * it makes a string of its own. A name spelled exactly as in the table comes back as a view on the
 * static literal, without allocation; other names, lower-case spellings among them, are copied as
 * Latin-1.
 */
#include "syncmodel/vobject/propertynametext.h"

#include <array>

namespace syncmodel {

namespace {

/// The object lines and the properties of vCard 2.1 and vCalendar 1.0.
constexpr std::array<QStringView, 58> kSharedNames = {
    u"BEGIN",    u"END",           u"VERSION",    u"UID",         u"N",        u"FN",
    u"TEL",      u"EMAIL",         u"ADR",        u"LABEL",       u"ORG",      u"TITLE",
    u"ROLE",     u"NOTE",          u"URL",        u"BDAY",        u"PHOTO",    u"LOGO",
    u"SOUND",    u"REV",           u"TZ",         u"GEO",         u"MAILER",   u"AGENT",
    u"KEY",      u"X-IRMC-LUID",   u"NICKNAME",   u"CATEGORIES",  u"CLASS",    u"DTSTART",
    u"DTEND",    u"DUE",           u"SUMMARY",    u"DESCRIPTION", u"LOCATION", u"STATUS",
    u"PRIORITY", u"RRULE",         u"EXRULE",     u"EXDATE",      u"RDATE",    u"AALARM",
    u"DALARM",   u"MALARM",        u"PALARM",     u"ATTACH",      u"ATTENDEE", u"COMPLETED",
    u"DCREATED", u"LAST-MODIFIED", u"RELATED-TO", u"RESOURCES",   u"SEQUENCE", u"TRANSP",
    u"DAYLIGHT", u"RNUM",          u"TRIGGER",    u"ACTION",
};

bool spells(QStringView name, std::string_view bytes)
{
    if (name.size() != qsizetype(bytes.size()))
        return false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (name[qsizetype(i)].unicode() != static_cast<unsigned char>(bytes[i]))
            return false;
    }
    return true;
}

} // namespace

QString PropertyNameText(std::string_view bytes)
{
    if (bytes.empty())
        return QString();
    for (const QStringView name : kSharedNames) {
        // fromRawData copies nothing, so the characters must outlive each string handed out. The
        // literals behind the table do; a view on a temporary buffer must not be added to it.
        if (spells(name, bytes))
            return QString::fromRawData(name.data(), name.size());
    }
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

} // namespace syncmodel
