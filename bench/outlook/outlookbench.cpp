// The MAPI stand-in through the access layer over 500 and 5,000 items: listing a folder of
// contacts, opening every contact by its entry identifier and reading it, and writing new
// appointments. The time per item should stay the same from one size to the other.
//
// Each case has a profile of its own and nothing is deleted while the benchmark runs, since new
// files would otherwise be slowed by the inodes freed just before them.

#include "support/process.h"

#include "mapi/helper/mapihelper.h"
#include "mapi/helper/proptags.h"

#include <benchmark/benchmark.h>

namespace {

using namespace mapi;

// A case travels as the benchmark's first argument and standIn casts it back, so the values have
// to stay plain integers.
enum Scenario { kListContacts, kReadContacts, kWriteAppointments };

/// A new profile for the case, seeded with its contacts; its name.
QString prepare(Scenario scenario, int count)
{
    static int cases = 0;
    const QString profile = u"Stand-in %1"_qs.arg(++cases);
    if (support::run(u"vmapi"_qs, {u"create"_qs, profile}).exitCode != 0)
        std::abort();
    // The writing case creates its own items and skips the seeding, so its profile starts without
    // seeded contacts.
    if (scenario != kWriteAppointments
        && support::run(u"vmapi"_qs,
                        {u"seed"_qs, profile, u"--contacts"_qs, QString::number(count)})
                   .exitCode
               != 0)
        std::abort();
    return profile;
}

/// The access layer logged on, with the default folder of the kind current.
class Session
{
public:
    // The folder is found in three steps: the first message store of the profile, then the receive
    // folder for IPM messages, then the property of that folder which holds the entry identifier
    // of the default folder wanted. OpenFolder at the end makes it the folder that list() and
    // write() work on, so both need a finished constructor.
    Session(const QString& profile, std::uint16_t kind)
    {
        if (m_helper.Initialise() != S_OK
            || m_helper.Logon(reinterpret_cast<const char16_t*>(profile.utf16()), nullptr, true,
                              false)
                   != S_OK)
            std::abort();
        std::unique_ptr<CByteStreamPtrArray> stores;
        m_helper.GetMessageStoreEntryIDs(stores);
        const syncmodel::CByteStream store = *stores->GetAt(0);
        IMsgStore* opened = nullptr;
        m_helper.GetSession()->OpenMsgStore(0, ULONG(store.GetLength()),
                                            reinterpret_cast<const ENTRYID*>(store.GetData()),
                                            nullptr, MAPI_BEST_ACCESS, &opened);
        ULONG size = 0;
        ENTRYID* inbox = nullptr;
        opened->GetReceiveFolder(u"IPM", 0, &size, &inbox, nullptr);
        ULONG type = 0;
        platform::IComponent* object = nullptr;
        opened->OpenEntry(size, inbox, nullptr, 0, &type, &object);
        // The identifier's memory came from GetReceiveFolder and belongs to the caller; it goes
        // back only after OpenEntry has used it.
        m_helper.FreeBuffer(inbox);
        const ULONG tag =
            kind == FolderKind::Contacts ? PR_IPM_CONTACT_ENTRYID : PR_IPM_APPOINTMENT_ENTRYID;
        // Laid out as an SPropTagArray, the number of tags first and then the tags, which is what
        // the cast below relies on. A further tag means raising the leading 1 as well.
        ULONG tags[] = {1, tag};
        ULONG count = 0;
        SPropValue* values = nullptr;
        static_cast<IMAPIProp*>(object->queryInterface(IMAPIProp::kInterfaceId))
            ->GetProps(reinterpret_cast<SPropTagArray*>(tags), 0, &count, &values);
        syncmodel::CByteStream folder;
        m_helper.GetBinaryValue(values, folder);
        m_helper.FreeBuffer(values);
        object->release();
        opened->release();
        if (m_helper.OpenFolder(store, folder, kind) != S_OK)
            std::abort();
    }

    // The identifiers come from the first of the two lists alone. A null list gives an empty
    // vector, which standIn notices in the listing case because the size then differs from the
    // seeded count.
    std::vector<syncmodel::CByteStream> list()
    {
        std::unique_ptr<CByteStreamPtrArray> changed;
        std::unique_ptr<CByteStreamPtrArray> unchanged;
        if (m_helper.GetAllEntryIDsFromFolder(changed, unchanged, nullptr, nullptr, nullptr,
                                              nullptr, nullptr)
            != S_OK)
            std::abort();
        std::vector<syncmodel::CByteStream> ids;
        for (int index = 0; changed && index < changed->GetSize(); ++index)
            ids.push_back(*changed->GetAt(index));
        return ids;
    }

    // The values are fetched and freed unread, since only the cost of opening and reading matters.
    // The tag array again begins with its length, here 3.
    void read(const syncmodel::CByteStream& id)
    {
        platform::ComponentPtr<IMessage> message;
        if (m_helper.OpenEntry(id, message) != S_OK)
            std::abort();
        ULONG tags[] = {3, PR_GIVEN_NAME, PR_SURNAME, PR_MOBILE_TELEPHONE_NUMBER};
        ULONG count = 0;
        SPropValue* values = nullptr;
        m_helper.GetEntryProperties(message.get(), reinterpret_cast<SPropTagArray*>(tags), count,
                                    values);
        m_helper.FreeBuffer(values);
    }

    void write(int number)
    {
        platform::ComponentPtr<IMessage> message;
        if (m_helper.CreateMessage(message, u"IPM.Appointment"_qs) != S_OK)
            std::abort();
        SPropValue values[3]{};
        m_helper.SetStringValue(&values[0], PR_SUBJECT, u"Meeting %1"_qs.arg(number));
        // The pair is the low and the high half of a FILETIME, counted in steps of 100 ns. One
        // step of the high half is 2^32 of these, about 429 seconds, so each meeting lasts some
        // seven minutes and ends as the next one starts: number 3 runs from 0x01DB0003 to
        // 0x01DB0004.
        m_helper.SetSysTimeValue(&values[1], PR_START_DATE, {0, 0x01DB0000u + ULONG(number)});
        m_helper.SetSysTimeValue(&values[2], PR_END_DATE, {0, 0x01DB0001u + ULONG(number)});
        if (m_helper.SetEntryProperties(message.get(), values, 3, nullptr) != S_OK
            || m_helper.SaveChanges(message.get(), false) != S_OK)
            std::abort();
        m_helper.FreeHeap();
    }

private:
    CMapiHelper m_helper;
};

void standIn(benchmark::State& state)
{
    const auto scenario = Scenario(state.range(0));
    const int count = int(state.range(1));
    const QString profile = prepare(scenario, count);
    Session session(profile,
                    scenario == kWriteAppointments ? FolderKind::Calendar : FolderKind::Contacts);
    // Gathered before the loop, so that the reading case times the opening and reading alone. The
    // other cases get an empty vector.
    const std::vector<syncmodel::CByteStream> ids =
        scenario == kReadContacts ? session.list() : std::vector<syncmodel::CByteStream>();
    for (auto _ : state) {
        if (scenario == kListContacts) {
            // A listing of the wrong length ends the program, so that an incomplete one cannot
            // pass for a fast one.
            if (int(session.list().size()) != count)
                std::abort();
        } else if (scenario == kReadContacts) {
            for (const syncmodel::CByteStream& id : ids)
                session.read(id);
        } else {
            for (int number = 0; number < count; ++number)
                session.write(number);
        }
    }
    // The inverted rate is time divided by items: 5,000 items in half a second are 10,000 a
    // second, inverted 0.0001 s, which the console shows as 100 microseconds.
    state.counters["us_per_item"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
        benchmark::Counter::OneK::kIs1000);
}

} // namespace

// Six cases of one iteration each. A second iteration of the writing case would add to a folder
// that already holds the appointments of the first.
BENCHMARK(standIn)
    ->ArgNames({"scenario", "items"})
    ->ArgsProduct({{kListContacts, kReadContacts, kWriteAppointments}, {500, 5000}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
