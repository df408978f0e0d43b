/*
 * Chooses the label under which an entry's property is shown, or hides it. GetPropertyLabel builds
 * a short-lived Labeller, which upper-cases name and parameters once for the comparisons with
 * upper-case names. byName tries the table of plain names first, then the names whose label
 * depends on work or home, on another parameter or on the data type. The result is a text from the
 * language module, so an id without a text hides its property unless that case falls back to
 * another label. label() adds the number of a numbered property last.
 */
#include "quenlolv/viewer/propertylabels.h"

#include "quenlolv/viewer/viewerstrings.h"

#include "platform/resources/formatmessage.h"
#include "syncmodel/vobject/parameters.h"

#include <QList>
#include <QStringView>

#include <array>

namespace quenlolv {

namespace {

using syncmodel::FindParam;

constexpr std::int16_t kContact = 4;
constexpr std::int16_t kBookmark = 5;

enum Location { kNoLocation = 0, kWork = 1, kHome = 2 };

struct SimpleLabel
{
    const char16_t* name;
    std::uint32_t id;
    // True shows the property under kUnlabelled when the language module has no text for the id;
    // false passes the empty text on, which hides the property.
    bool optional;
};

// Names must match in full. Several names may share an id, as CLASS and X-CLASS share 3043.
constexpr SimpleLabel kSimpleLabels[] = {
    {u"DESCRIPTION", 3038, false},
    {u"SUMMARY", 3104, false},
    {u"SUBJECT", 3039, false},
    {u"DTSTART", 3040, false},
    {u"DTEND", 3041, false},
    {u"STATUS", 3042, false},
    {u"CLASS", 3043, false},
    {u"X-CLASS", 3043, false},
    {u"COMPLETED", 3044, false},
    {u"CATEGORIES", 3045, false},
    {u"X-CATEGORIES", 3045, false},
    {u"AALARM", 3046, false},
    {u"LOCATION", 3047, false},
    {u"X-VOSSA-LOCATION", 3047, false},
    {u"X-ROOMS", 3194, true},
    {u"ATTACH", 3048, false},
    {u"RRULE", 3049, false},
    {u"EXDATE", 3051, false},
    {u"DUE", 3050, false},
    {u"PRIORITY", 3052, false},
    {u"BODY", 3053, false},
    {u"DATE", 3054, false},
    {u"ORG", 3057, false},
    {u"NOTE", 3067, false},
    {u"BDAY", 3072, false},
    {u"URL", 3075, false},
    {u"DCREATED", 3080, false},
    {u"LAST-MODIFIED", 3081, false},
    {u"X-ASSISTANT", 3076, false},
    {u"X-ASSISTANT-TEL", 3182, false},
    {u"X-ANNIVERSARY", 3183, false},
    {u"X-SPOUSE", 3077, false},
    {u"X-CHILDREN", 3184, false},
    {u"X-VOSSA-USER", 3078, false},
    {u"X-VELOAGENDAENTRYTYPE", 3082, false},
    {u"N", 3056, false},
    {u"FROM", 3153, true},
    {u"TO", 3154, true},
    {u"CC", 3155, true},
    {u"BCC", 3156, true},
    {u"FOLDER", 3157, true},
    {u"X-USER", 3187, true},
    {u"NAME", 3192, true},
    {u"SIZE", 3191, false},
    {u"X-VOSSA-PARENTPATH", 3193, false},
};

/// Labels of work, home and neither, in that order.
struct LocatedLabel
{
    std::uint32_t work;
    std::uint32_t home;
    std::uint32_t neither;
};

struct TelLabel
{
    std::int16_t type;
    LocatedLabel label;
};

// telLabel also reads the second row, kTelCell, by its position as the substitute for a missing
// car label, so that row has to stay at index 1.
constexpr TelLabel kTelLabels[] = {
    {syncmodel::kTelFax, {3062, 3070, 3121}},   {syncmodel::kTelCell, {3117, 3064, 3120}},
    {syncmodel::kTelPager, {3118, 3115, 3068}}, {syncmodel::kTelIsdn, {3119, 3116, 3122}},
    {syncmodel::kTelVideo, {3180, 3179, 3178}},
};
// For telephone numbers whose type has no row in kTelLabels and is not kTelCar.
constexpr LocatedLabel kVoiceLabel = {3061, 3063, 3112};
constexpr std::uint32_t kCarLabel = 3185;

struct SipLabel
{
    const char16_t* parameter;
    LocatedLabel label;
};

// The order is a priority: with both VOIP and POC among the parameters, the VOIP row wins.
constexpr SipLabel kSipLabels[] = {
    {u"VOIP", {3164, 3163, 3162}},
    {u"POC", {3167, 3166, 3165}},
    {u"SWIS", {3170, 3169, 3168}},
};
// For an X-SIP property with none of the parameters above; work and home make no difference to it.
constexpr std::uint32_t kSipLabel = 3171;

constexpr LocatedLabel kAddressLabel = {3059, 3060, 3114};
constexpr LocatedLabel kEmailLabel = {3065, 3074, 3111};
constexpr LocatedLabel kWirelessLabel = {3174, 3173, 3172};
constexpr LocatedLabel kNicknameLabel = {3177, 3176, 3175};

struct AttendeeLabel
{
    const char16_t* role;
    // The role is also accepted as a parameter of its own, without "ROLE=".
    const char16_t* bare;
    std::uint32_t id;
};

constexpr AttendeeLabel kAttendeeLabels[] = {
    {u"ROLE=OWNER", u"OWNER", 3160},
    {u"ROLE=ORGANIZER", u"ORGANIZER", 3159},
    {u"ROLE=DELEGATE", u"DELEGATE", 3161},
};
constexpr std::uint32_t kAttendeeLabel = 3158;

bool hasParameter(const QString& parameters, const char16_t* parameter)
{
    return FindParam(parameters, QString::fromUtf16(parameter)) >= 0;
}

// WORK is tested first, so a property marked both WORK and HOME counts as work.
Location locationOf(const QString& parameters)
{
    if (hasParameter(parameters, u"WORK"))
        return kWork;
    if (hasParameter(parameters, u"HOME"))
        return kHome;
    return kNoLocation;
}

std::uint32_t located(const LocatedLabel& label, Location location)
{
    switch (location) {
    case kWork:
        return label.work;
    case kHome:
        return label.home;
    default:
        return label.neither;
    }
}

/// The index of a numbered property: the first non-zero number at the start of a parameter.
int indexOf(const QString& parameters)
{
    // Each token is read up to its first character that is not a digit. "WORK;2" gives 0 for WORK
    // and then 2, so the index is 2; "HOME" alone gives 1, which label() treats as not numbered.
    for (QStringView token : QStringView(parameters).split(u';')) {
        int number = 0;
        for (QChar c : token) {
            // The limit stops a long row of digits before it can overflow: the last step starts
            // from at most 100000, so the number never passes 1000009.
            if (!c.isDigit() || number > 100000)
                break;
            number = number * 10 + c.digitValue();
        }
        if (number != 0)
            return number;
    }
    return 1;
}

class Labeller
{
public:
    Labeller(std::int16_t dataType, const QString& name, const QString& parameters,
             const std::function<QString(std::uint32_t)>& strings)
        : m_dataType(dataType)
        , m_name(name.toUpper())
        , m_parameters(parameters.toUpper())
        , m_strings(strings)
    {}

    QString label() const
    {
        QString text = byName();
        const int index = indexOf(m_parameters);
        // Numbers are shown from 2 upwards: EMAIL with "WORK;2" gets the text of 3065 combined
        // with 2, while index 1 leaves the text as it is. An empty text and kUnlabelled must pass
        // unchanged, since the caller tells hidden and unlabelled properties by those exact
        // values.
        if (index > 1 && !text.isEmpty() && text != kUnlabelled)
            text = platform::formatMessage(m_strings(kStringNumberedLabel), text, index);
        return text;
    }

private:
    QString string(std::uint32_t id) const { return m_strings(id); }
    QString optional(std::uint32_t id) const
    {
        const QString text = m_strings(id);
        return text.isEmpty() ? kUnlabelled : text;
    }

    QString byName() const
    {
        // A name found here returns at once, so a row in the table takes precedence over the
        // branches below.
        for (const SimpleLabel& simple : kSimpleLabels) {
            if (m_name == QStringView(simple.name))
                return simple.optional ? optional(simple.id) : string(simple.id);
        }
        const Location location = locationOf(m_parameters);
        if (m_name == u"TITLE")
            return titleLabel();
        if (m_name == u"ADR")
            return string(located(kAddressLabel, location));
        if (m_name == u"EMAIL")
            return string(located(kEmailLabel, location));
        if (m_name == u"TEL")
            return telLabel(location);
        if (m_name == u"X-SIP")
            return sipLabel(location);
        if (m_name == u"X-WV-ID")
            return string(located(kWirelessLabel, location));
        if (m_name == u"X-NICKNAME" || m_name == u"X-VALTSECONDNAME")
            return string(located(kNicknameLabel, location));
        if (m_name == u"SOUND")
            return soundLabel();
        // A photo is shown without a label, whatever its parameters.
        if (m_name == u"PHOTO")
            return kUnlabelled;
        if (m_name == u"ATTENDEE")
            return attendeeLabel();
        return {};
    }

    // TITLE is shown for contacts and bookmarks only; the empty text hides it for other data
    // types.
    QString titleLabel() const
    {
        if (m_dataType == kContact)
            return string(3058);
        if (m_dataType == kBookmark)
            return optional(3186);
        return {};
    }

    QString telLabel(Location location) const
    {
        const std::int16_t type = syncmodel::GetTelType(m_parameters);
        if (type == syncmodel::kTelCar) {
            const QString car = string(kCarLabel);
            // Without a car text in the language module, the number is labelled like a cell phone
            // of the same location.
            return car.isEmpty() ? string(located(kTelLabels[1].label, location)) : car;
        }
        for (const TelLabel& tel : kTelLabels) {
            if (tel.type == type)
                return string(located(tel.label, location));
        }
        return string(located(kVoiceLabel, location));
    }

    QString sipLabel(Location location) const
    {
        for (const SipLabel& sip : kSipLabels) {
            if (hasParameter(m_parameters, sip.parameter))
                return string(located(sip.label, location));
        }
        return string(kSipLabel);
    }

    // A SOUND property without either of these two parameters stays hidden.
    QString soundLabel() const
    {
        if (hasParameter(m_parameters, u"X-IRMC-N") || hasParameter(m_parameters, u"X-IRMC-ORG"))
            return string(3125);
        return {};
    }

    // The first matching row decides, so an attendee who is both owner and organizer is labelled
    // as owner. Without a listed role the general attendee label applies.
    QString attendeeLabel() const
    {
        for (const AttendeeLabel& attendee : kAttendeeLabels) {
            if (hasParameter(m_parameters, attendee.role)
                || hasParameter(m_parameters, attendee.bare))
                return string(attendee.id);
        }
        return string(kAttendeeLabel);
    }

    std::int16_t m_dataType;
    QString m_name;
    QString m_parameters;
    // Refers to the caller's function and does not copy it, so a Labeller must not outlive the
    // call that created it.
    const std::function<QString(std::uint32_t)>& m_strings;
};

} // namespace

QString GetPropertyLabel(std::int16_t dataType, const QString& name, const QString& parameters,
                         const std::function<QString(std::uint32_t)>& strings)
{
    return Labeller(dataType, name, parameters, strings).label();
}

} // namespace quenlolv
