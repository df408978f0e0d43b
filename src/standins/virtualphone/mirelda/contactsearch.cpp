/*
 * Finds the contacts that fit a one-field filter and hands them out one at a time. The filter
 * record is reduced to a category, a subtype and a text; the store then gives a rough choice of
 * contacts, and each is kept if one of its fields is both looked at and fitting. Numbers are
 * compared in their dialled form, other text as it stands. The hits are copied into a queue that
 * threads may empty together.
 */
#include "virtualphone/mirelda/contactsearch.h"

#include "phone/api/conversions.h"

namespace virtualphone {
namespace {

using namespace phone;

constexpr QChar kWildcard = u'%';
/// What a national number has in common with its international form.
constexpr qsizetype kSignificantDigits = 7;

constexpr std::uint32_t kNames[] = {field::kName,     field::kFirstName, field::kMiddleName,
                                    field::kLastName, field::kNickname,  field::kFormattedName};

// The piece before the first wildcard must start the text, the piece after the last must end it,
// and those between must follow in order. Matched text is used up: "ab%b" fits "abb" but not "ab",
// where nothing is left for the last piece.
bool fitsPattern(QStringView text, QStringView pattern)
{
    QList<QStringView> pieces = pattern.split(kWildcard);
    if (pieces.size() == 1)
        return text.compare(pattern, Qt::CaseInsensitive) == 0;

    const QStringView first = pieces.takeFirst();
    const QStringView last = pieces.takeLast();
    if (!text.startsWith(first, Qt::CaseInsensitive))
        return false;
    text = text.mid(first.size());
    for (const QStringView piece : pieces) {
        // Taking the leftmost match leaves the most text for later pieces, so no other match needs
        // trying. The empty piece between two adjacent wildcards is found at 0 and uses up
        // nothing.
        const qsizetype found = text.indexOf(piece, 0, Qt::CaseInsensitive);
        if (found < 0)
            return false;
        text = text.mid(found + piece.size());
    }
    return last.isEmpty() || text.endsWith(last, Qt::CaseInsensitive);
}

/// Whether the two are the national and the international form of one number.
bool isOtherForm(const QString& number, const QString& wanted)
{
    // Exactly one of the two must begin with a plus. With "0301234567" wanted, "+49301234567"
    // fits, as both end in "1234567"; a wanted text of fewer than seven characters is too vague to
    // be matched this way.
    return number.startsWith(u'+') != wanted.startsWith(u'+') && wanted.size() >= kSignificantDigits
           && !wanted.contains(kWildcard) && number.endsWith(wanted.right(kSignificantDigits));
}

} // namespace

std::optional<ContactFilter> ContactFilter::from(const CA_DATA_CONTACT& filter, bool isExact)
{
    // The first group with a count wins, in this order, and just its first record is read; further
    // fields of the filter have no effect.
    const CA_FIELD_RECORD* field = filter.personalCount  ? filter.personalFields
                                   : filter.numberCount  ? filter.numberFields
                                   : filter.addressCount ? filter.addressFields
                                   : filter.generalCount ? filter.generalFields
                                                         : nullptr;
    if (!field || contactValueKind(field->subType) != ValueKind::Text)
        return std::nullopt;

    ContactFilter result;
    // A field from the number list counts as a number whatever category its record states.
    result.m_category =
        field == filter.numberFields && filter.numberCount ? kCategoryNumber : field->category;
    result.m_subType = field->subType;
    result.m_text = fromWide(field->value.text);
    result.m_isExact = isExact;
    return result;
}

std::vector<Item> ContactFilter::search(ItemStore& store) const
{
    std::vector<Item> items = candidates(store);
    std::erase_if(items, [this](const Item& item) {
        return std::ranges::none_of(
            std::get<Contact>(item.content).fields,
            [this](const Field& field) { return looksAt(field) && fits(field); });
    });
    return items;
}

// Narrows the search for numbers; search() still tests each contact, but one left out here is
// lost. Dialled digits "030%12" ask for numbers like "030", while "%12" asks for those holding
// "12".
std::vector<Item> ContactFilter::candidates(ItemStore& store) const
{
    if (m_category != kCategoryNumber)
        return store.all(Kind::Contact);
    const QString digits = dialledForm(m_text);
    const QString firstPiece = digits.section(kWildcard, 0, 0, QString::SectionSkipEmpty);
    return digits.startsWith(kWildcard) ? store.contactsWithNumberHolding(firstPiece)
                                        : store.contactsWithNumberLike(firstPiece);
}

bool ContactFilter::looksAt(const Field& field) const
{
    if (field.kind() != ValueKind::Text
        || (m_category != kCategoryAny && field.category != m_category))
        return false;
    // A search for the name looks at each of the name's parts, so a match in the nickname is
    // enough.
    if (m_subType == field::kName)
        return std::ranges::count(kNames, field.subType) > 0;
    return m_subType == field::kAny || field.subType == m_subType;
}

bool ContactFilter::fits(const Field& field) const
{
    // The field's category decides, not the filter's, so a search over any category still compares
    // numbers in dialled form.
    if (field.category != kCategoryNumber)
        return m_isExact ? field.text() == m_text : fitsPattern(field.text(), m_text);

    const QString wanted = dialledForm(m_text);
    const QString number = dialledForm(field.text());
    // An empty text would become the pattern "%" below and fit every number.
    if (wanted.isEmpty())
        return false;
    if (m_isExact)
        return number == wanted;
    return fitsPattern(number, QString(wanted + kWildcard)) || isOtherForm(number, wanted);
}

// The ticket reads m_session, as the parameter has been moved from by then; m_session must
// therefore stay declared before m_ticket.
ContactSearch::ContactSearch(std::shared_ptr<ContentSession> session, const std::vector<Item>& hits)
    : m_session(std::move(session))
    , m_ticket(m_session->link().serial(), "search")
    , m_hits(hits.begin(), hits.end())
{}

std::optional<Item> ContactSearch::takeNext()
{
    const std::lock_guard lock(m_mutex);
    if (m_hits.empty())
        return std::nullopt;
    Item hit = std::move(m_hits.front());
    m_hits.pop_front();
    return hit;
}

} // namespace virtualphone
