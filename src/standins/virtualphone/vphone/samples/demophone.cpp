#include "virtualphone/vphone/samples/demophone.h"

#include "virtualphone/core/phonestore.h"
#include "virtualphone/vphone/command.h"
#include "virtualphone/vphone/items/filling.h"
#include "virtualphone/vphone/phonesetup.h"
#include "virtualphone/vphone/samples/inventeditems.h"
#include "virtualphone/vphone/samples/inventedmedia.h"
#include "virtualphone/vphone/samples/slideshow.h"

namespace virtualphone {
namespace {

using namespace phone;

const QString kDemoSerial = u"350000000012345"_qs;

constexpr int kContactCount = 60;
constexpr int kMessageCount = 57;
constexpr int kEntryCount = 20;
constexpr QSize kPhotoSize(1280, 960);
constexpr QSize kSlideSize(320, 240);

/// A group of every `step`th contact.
struct GroupPattern
{
    QStringView name;
    int first;
    int step;
};

constexpr GroupPattern kGroups[] = {
    {u"Family", 0, 10}, {u"Friends", 1, 4}, {u"Work", 0, 3}, {u"Book club", 2, 13}};
constexpr QStringView kPhotos[] = {u"Sunset", u"Morning walk", u"Dusk", u"The hills", u"Lookout"};
constexpr QStringView kTemplates[] = {u"I'm in a meeting. I'll call you later.",
                                      u"I'll be there at "};

void addContacts(Filling& filling)
{
    QByteArrayList uids;
    for (int index = 0; index < kContactCount; ++index) {
        Contact contact = inventContact(index);
        if (index % 3 != 2)
            contact.add(field::kThumbnail, Picture{{}, inventPortrait(index)});
        uids.append(filling.add(contact));
    }
    for (const GroupPattern& pattern : kGroups) {
        Group group{pattern.name.toString(), {}};
        for (int index = pattern.first; index < kContactCount; index += pattern.step)
            group.members.push_back({uids[index], {}});
        filling.add(group);
    }
}

void addTextMessages(Filling& filling, QDate today)
{
    int index = 0;
    const auto next = [&] { return inventMessage(index++, kContactCount, today); };
    while (index < kMessageCount)
        filling.add(next());
    for (const std::uint32_t folder :
         {kFolderArchive, filling.addFolder(u"Travel"_qs), filling.addFolder(u"Work"_qs)}) {
        filling.addTo(folder, next());
        filling.addTo(folder, next());
    }
    for (const QStringView text : kTemplates) {
        Message message = Message::fromText(text.toString(), kMessageOutgoing, kMessageDraft);
        message.date = next().date;
        filling.addTo(kFolderTemplates, message);
    }
}

std::vector<Message> inventMultimediaMessages(QDate today)
{
    const auto daysAgo = [&](int days) {
        return QDateTime(today.addDays(-days), QTime(21 - days, 12));
    };
    const auto picture = [](int index) { return inventLandscape(index, kSlideSize); };
    const SlideShow shows[] = {
        {kMessageReceived,
         kMessageUnread,
         inventMobileNumber(0),
         daysAgo(1),
         u"Greetings from the hills"_qs,
         {{u"We made it to the top just before sunset."_qs, picture(0), inventAmrSound()},
          {u"And this was the view the next morning!"_qs, picture(1)}}},
        {kMessageReceived,
         kMessageRead,
         inventMobileNumber(4),
         daysAgo(3),
         u"From the train"_qs,
         {{.text = u"Two more hours to go."_qs, .video = inventVideo(3, u"3gp"_qs, 4)}}},
        {kMessageOutgoing,
         kMessageRead,
         inventMobileNumber(1),
         daysAgo(4),
         u"Our evening"_qs,
         {{u"Wish you were here."_qs, picture(2)}}},
    };
    std::vector<Message> messages;
    std::ranges::transform(shows, std::back_inserter(messages), toMultimediaMessage);
    return messages;
}

void addFiles(const PhoneState& phone)
{
    const QString data = memoryFolder(phone, phone.memories.front()) + u"/Data/"_qs;
    for (int index = 0; index < std::ssize(kPhotos); ++index)
        saveFile(data + u"Images/%1.jpg"_qs.arg(kPhotos[index]),
                 inventLandscape(index, kPhotoSize));

    int index = 0;
    for (const QString& name : {u"Sunset.mp4"_qs, u"Morning walk.mp4"_qs, u"Dusk.3gp"_qs}) {
        const QByteArray video = inventVideo(index++, name.section(u'.', -1), 8);
        if (video.isEmpty())
            return printLine(u"The phone has no videos: ffmpeg could not make them."_qs);
        saveFile(data + u"Videos/"_qs + name, video);
    }
}

void fill(const PhoneState& phone)
{
    const QDate today = QDate::currentDate();
    const std::vector<Message> multimedia = inventMultimediaMessages(today);
    addFiles(phone);
    Filling::run(phone, [&](Filling& filling) {
        addContacts(filling);
        addTextMessages(filling, today);
        for (const Message& message : multimedia)
            filling.add(message);
        for (int index = 0; index < kEntryCount; ++index)
            filling.add(inventEntry(index, today));
    });
}

PhoneState makeDemoPhone()
{
    const PhoneState phone = createPhone({.serial = kDemoSerial, .name = u"Demo phone"_qs});
    try {
        fill(phone);
    } catch (const CommandError&) {
        deletePhone(phone); // or the next run would take the empty phone for a finished one
        throw;
    }
    return phone;
}

} // namespace

PhoneState provideDemoPhone()
{
    const std::optional<PhoneState> existing = loadPhone(kDemoSerial);
    const PhoneState phone = existing ? *existing : makeDemoPhone();
    plugPhone(phone.serial);
    selectPhone(phone.serial);
    return phone;
}

} // namespace virtualphone
