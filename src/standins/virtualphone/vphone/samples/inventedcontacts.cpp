#include "phone/api/conversions.h"
#include "virtualphone/vphone/samples/inventeditems.h"

namespace virtualphone {
namespace {

using namespace phone;

/// Names that go together, and where their bearers live.
struct Region
{
    QStringView firstNames[6];
    QStringView lastNames[7];
    QStringView street;
    QStringView city;
    QStringView country;
};

constexpr Region kRegions[] = {
    {{u"Alice", u"Ben", u"Clara", u"Daniel", u"Emma", u"Frank"},
     {u"Whitlow", u"Okafor", u"Brennan", u"Ashby", u"O'Dwyer", u"Pryce", u"Kettering"},
     u"Mill Lane",
     u"Harwick",
     u"United Kingdom"},
    {{u"Aino", u"Jörgen", u"Saara", u"Mikko", u"Åsa", u"Veikko"},
     {u"Järvelä", u"Lindqvist", u"Koskimaa", u"Söderlund", u"Niemelä", u"Halme", u"Östberg"},
     u"Koivukuja",
     u"Lahdenperä",
     u"Finland"},
    {{u"Inés", u"Mateo", u"Lucía", u"Rafael", u"Pilar", u"Tomás"},
     {u"Carvalho", u"Núñez", u"de la Vega", u"Quiroga", u"Ibáñez", u"Salcedo", u"Ferrer"},
     u"Calle del Olmo",
     u"Valdeluna",
     u"España"},
    {{u"Иван", u"Дмитрий", u"Олег", u"Павел", u"Юрий", u"Сергей"},
     {u"Берёзкин", u"Лугов", u"Ветров", u"Снегирёв", u"Озеров", u"Клёнов", u"Рябинин"},
     u"Садовая улица",
     u"Заречье",
     u"Россия"},
    {{u"Grace", u"Hassan", u"Priya", u"Noah", u"Yasmin", u"Zoe"},
     {u"Tanaka", u"Mbeki", u"Raman", u"Goldfarb", u"Underhill", u"Vance", u"Delacroix"},
     u"Harbor Street",
     u"Port Ellery",
     u"United States"},
    {{u"Jürgen", u"Léa", u"Marek", u"Zofia", u"Wim", u"Chloé"},
     {u"Weißmann", u"Dvořák", u"Lefèvre", u"van der Linde", u"Kowal", u"Eichhorn", u"Moreau"},
     u"Lindenweg",
     u"Altbrück",
     u"Deutschland"},
    {{u"Νίκος", u"Γιώργος", u"Σπύρος", u"Πέτρος", u"Ανδρέας", u"Θάνος"},
     {u"Αλεξίου", u"Βλαχάκης", u"Δημητρίου", u"Λιακός", u"Μαρκίδης", u"Ρήγας", u"Φωτίου"},
     u"Οδός Ελιάς",
     u"Καλονέρι",
     u"Ελλάδα"},
    {{u"Oliver", u"Maya", u"Henry", u"Ruth", u"Liam", u"Katie"},
     {u"Fairbanks", u"Nguyen", u"Thistlewood", u"Yates", u"Marsh", u"Ingram", u"Zeller"},
     u"Wattle Road",
     u"Bellbird Bay",
     u"Australia"},
    {{u"美咲", u"健太", u"陽菜", u"翔", u"結衣", u"大輔"},
     {u"森川", u"青木", u"白石", u"小野寺", u"星野", u"川島", u"水谷"},
     u"桜通り",
     u"若葉市",
     u"日本"},
    {{u"ليلى", u"عمر", u"سلمى", u"كريم", u"نور", u"يوسف"},
     {u"الحداد", u"النجار", u"منصور", u"الخطيب", u"سليمان", u"عثمان", u"الزين"},
     u"شارع النخيل",
     u"الواحة",
     u"الأردن"},
};

constexpr QStringView kCompanies[] = {u"Saltmere Ferries", u"Brightleaf Studio",
                                      u"Oakhollow Dental", u"Tessel & Finch", u"Riverbend School"};
constexpr QStringView kJobs[] = {u"Designer", u"Project manager", u"Accountant", u"Engineer"};
constexpr QStringView kNotes[] = {u"Met at the spring fair.",
                                  u"Has our spare key.\rBack from work at six.",
                                  u"Prefers text messages."};

template<std::size_t size>
QString pick(const QStringView (&choices)[size], int index)
{
    return choices[std::size_t(index) % size].toString();
}

QString numberWith(QStringView prefix, int index)
{
    return prefix.toString() + QString::number(index + 1).rightJustified(6, u'0');
}

void addWorkplace(Contact& contact, int index)
{
    contact.add(field::kCompany, pick(kCompanies, index / 3));
    contact.add(field::kJobTitle, pick(kJobs, index / 3));
    contact.add(field::kBusinessPhone, numberWith(u"+15554", index));
    contact.add(field::kBusinessEmail, u"office%1@example.com"_qs.arg(index + 1));
}

void addHome(Contact& contact, int index, const Region& region)
{
    contact.add(field::kHomePhone, numberWith(u"+15553", index));
    contact.add(field::kHomeAddress,
                PostalAddress{.street = u"%1 %2"_qs.arg(region.street).arg(index % 90 + 1),
                              .city = region.city.toString(),
                              .postalCode = QString::number(10'100 + index % 800 * 70),
                              .country = region.country.toString()});
}

} // namespace

QString inventMobileNumber(int index)
{
    return numberWith(u"+15552", index);
}

Contact inventContact(int index)
{
    constexpr int kRegionCount = int(std::size(kRegions));
    const Region& region = kRegions[index % kRegionCount];
    Contact contact;
    contact.add(field::kFirstName, pick(region.firstNames, index / kRegionCount));
    contact.add(field::kLastName, pick(region.lastNames, index / kRegionCount));
    contact.add(field::kGeneralMobile, inventMobileNumber(index));
    if (index % 2 == 0)
        contact.add(field::kGeneralEmail, u"friend%1@example.org"_qs.arg(index + 1));
    if (index % 3 == 0)
        addWorkplace(contact, index);
    if (index % 4 == 0)
        addHome(contact, index, region);
    if (index % 7 == 0)
        contact.add(
            field::kBirthday,
            toDateRecord(QDate(1960, 1, 1).addDays(index % 97 * 151 + 40).startOfDay(Qt::UTC)));
    if (index % 9 == 0)
        contact.add(field::kGeneralWebAddress, u"https://example.org/people/%1"_qs.arg(index + 1));
    if (index % 11 == 0)
        contact.add(field::kNotes, pick(kNotes, index));
    return contact;
}

} // namespace virtualphone
