// What the phone's device information declares that it keeps: exactly what its records hold,
// in the flat form of SyncML 1.1 and in each data store in 1.2; nothing when it is set to declare
// nothing.

#include "relay.h"

#include "support/phone/virtualphone.h"
#include "virtualphone/content/items.h"
#include "virtualphone/pellucar/versit/versit.h"

#include "phone/api/conversions.h"

#include <QDateTime>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace phone;

namespace {

const std::vector<StoreAlert> kAlerted = {
    {"contacts", "./Contacts", 0x000007},
    {"calendar", "./Calendar", 0x000006},
    {"notes", "./Notes", 0x000003},
};

/// The values of one parameter, TYPE unless said otherwise, that the device information names
/// for each property of a content type; with no parameter, the values of the property itself.
using Declared = std::map<QByteArray, QByteArrayList>;

/// The declared properties of each content type, read from the phone's first message in either
/// form: the 1.1 form lists ParamName and ValEnum after their PropName, the 1.2 form nests them.
std::map<QByteArray, Declared> declaredProperties(const QByteArray& xml,
                                                  const QByteArray& wanted = "TYPE")
{
    std::map<QByteArray, Declared> declared;
    QXmlStreamReader reader(xml);
    QByteArray type;
    QByteArray property;
    QByteArray parameter;
    bool inCapabilities = false;
    while (!reader.atEnd()) {
        reader.readNext();
        const QByteArray name = reader.name().toLatin1();
        if (reader.isEndElement() && name == "CTCap")
            inCapabilities = false;
        if (!reader.isStartElement())
            continue;
        if (name == "CTCap")
            inCapabilities = true;
        else if (inCapabilities && name == "CTType")
            type = reader.readElementText().toLatin1();
        else if (inCapabilities && name == "PropName") {
            declared[type][property = reader.readElementText().toLatin1()];
            parameter.clear();
        } else if (inCapabilities && name == "ParamName")
            parameter = reader.readElementText().toLatin1();
        else if (inCapabilities && name == "ValEnum" && parameter == wanted)
            declared[type][property].append(reader.readElementText().toLatin1());
    }
    return declared;
}

/// A value of the form that the property takes.
QByteArray sampleValue(const QByteArray& property)
{
    static const std::map<QByteArray, QByteArray> kValues = {
        {"N", "Virtanen;Aino;;;"},
        {"FN", "Dr. Aino Virtanen"},
        {"ORG", "Firma;Tutkimus"},
        {"ADR", ";;Katu 1;Kaupunki;;00100;Suomi"},
        {"BDAY", "1980-04-05"},
        {"ANNIVERSARY", "2005-06-07"},
        {"X-ANNIVERSARY", "2005-06-07"},
        {"PHOTO", QByteArray("\x89PNG\r\n\x1a\n picture", 18).toBase64()},
        {"IMPP", "xmpp:aino@example.org"},
    };
    const auto known = kValues.find(property);
    return known == kValues.end() ? "value of " + property : known->second;
}

QByteArray cardLine(const QByteArray& property, const QByteArray& type)
{
    const QByteArray parameters = (property == "PHOTO" ? ";ENCODING=BASE64" : "")
                                  + (type.isEmpty() ? QByteArray() : ";TYPE=" + type);
    return property + parameters + ':' + sampleValue(property) + "\r\n";
}

/// The properties of each line of a card or a calendar and the TYPE values of each, as the
/// phone writes them; the frame of each object aside.
Declared writtenProperties(const QByteArray& text)
{
    Declared written;
    for (const QByteArray& line : QByteArray(text).replace("\r\n ", "").split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || line.startsWith(' '))
            continue;
        const QByteArrayList head = line.left(colon).split(';');
        if (head[0] == "BEGIN" || head[0] == "END" || head[0] == "VERSION")
            continue;
        QByteArrayList& types = written[head[0]];
        for (const QByteArray& parameter : head.mid(1)) {
            if (!parameter.startsWith("TYPE="))
                continue;
            for (const QByteArray& type : parameter.mid(5).split(',')) {
                if (!types.contains(type))
                    types.append(type);
            }
        }
    }
    return written;
}

/// A value of each kind that a contact's field holds.
virtualphone::Field::Value contactValue(std::uint32_t subType)
{
    switch (contactValueKind(subType)) {
    case ValueKind::Date:
        return virtualphone::Date{.year = 2001, .month = 2, .day = 3};
    case ValueKind::Picture:
        return virtualphone::Picture{u"PNG"_qs, QByteArray("\x89PNG\r\n\x1a\n picture", 18)};
    case ValueKind::PostalAddress:
        return virtualphone::PostalAddress{.street = u"Katu 1"_qs, .city = u"Kaupunki"_qs};
    case ValueKind::Impp:
        return virtualphone::Impp{.address = u"xmpp:aino@example.org"_qs};
    default:
        return u"value %1"_qs.arg(subType);
    }
}

/// A contact with a value in every field that its user can fill; the phone's own numbers and
/// marks of a record are the phone's upkeep.
virtualphone::Contact everyFieldFilled()
{
    using namespace phone::field;
    virtualphone::Contact contact;
    for (const std::uint32_t subType : {kFirstName,
                                        kMiddleName,
                                        kLastName,
                                        kTitle,
                                        kSuffix,
                                        kCompany,
                                        kDepartment,
                                        kJobTitle,
                                        kBirthday,
                                        kThumbnail,
                                        kNickname,
                                        kFormattedName,
                                        kFirstNamePronunciation,
                                        kLastNamePronunciation,
                                        kCompanyPronunciation,
                                        kSpouse,
                                        kChildren,
                                        kAssistant,
                                        kAnniversary,
                                        kGeneralPhone,
                                        kHomePhone,
                                        kBusinessPhone,
                                        kPreferredPhone,
                                        kCarPhone,
                                        kDataPhone,
                                        kPager,
                                        kGeneralMobile,
                                        kHomeMobile,
                                        kBusinessMobile,
                                        kGeneralFax,
                                        kHomeFax,
                                        kBusinessFax,
                                        kGeneralVideoCall,
                                        kHomeVideoCall,
                                        kBusinessVideoCall,
                                        kGeneralVoipAddress,
                                        kHomeVoipAddress,
                                        kBusinessVoipAddress,
                                        kAssistantPhone,
                                        kGeneralAddress,
                                        kBusinessAddress,
                                        kHomeAddress,
                                        kGeneralEmail,
                                        kHomeEmail,
                                        kBusinessEmail,
                                        kGeneralWebAddress,
                                        kHomeWebAddress,
                                        kBusinessWebAddress,
                                        kPushToTalk,
                                        kSipAddress,
                                        kShareView,
                                        kNotes,
                                        kDtmf,
                                        kUid,
                                        kUserId,
                                        kInstantMessaging})
        contact.add(subType, contactValue(subType));
    return contact;
}

virtualphone::Date at(int day, int hour)
{
    return virtualphone::Date{
        .year = 2027, .month = 3, .day = std::uint8_t(day), .hour = std::uint8_t(hour)};
}

/// Calendar entries that between them fill every part of an entry: a weekly meeting with a day
/// left out and an alarm that shows it, a to-do that is done with one that sounds, and a birthday
/// with its year, in the phone's own zone.
QByteArray everyPartOfAnEntry()
{
    using virtualphone::CalendarEntry;
    CalendarEntry meeting{.type = kEntryMeeting,
                          .start = at(1, 9),
                          .end = at(1, 10),
                          .alarmState = kAlarmSilent,
                          .alarm = at(1, 8)};
    meeting.setRule({.type = kRepeatWeekly, .interval = 1, .weekdays = 0x1});
    meeting.recurrenceEnd = at(29, 9);
    meeting.exceptions = {at(8, 9)};
    meeting.add(field::kSubject, u"Review"_qs);
    meeting.add(field::kLocation, u"Room 1"_qs);
    meeting.add(field::kDescription, u"Quarterly"_qs);
    meeting.add(field::kPriority, 1u);
    CalendarEntry todo{.type = kEntryTodo,
                       .start = at(2, 9),
                       .end = at(2, 17),
                       .alarmState = kAlarmWithTone,
                       .alarm = at(2, 16)};
    todo.add(field::kSubject, u"Order the glass"_qs);
    todo.add(field::kPriority, 2u);
    todo.add(field::kTodoStatus, 1u);
    CalendarEntry birthday{.type = kEntryBirthday, .start = at(3, 0), .end = at(4, 0)};
    birthday.add(field::kSubject, u"Aino"_qs);
    birthday.add(field::kDescription, 1980u);
    QByteArray written;
    for (const CalendarEntry& entry : {meeting, todo, birthday})
        written +=
            virtualphone::versit::writeClassic(entry, virtualphone::versit::TimeForm::PhoneClock);
    return written;
}

/// What is declared and never written: what the phone reads under another name than its own, the
/// kinds that say nothing that it loses, a number's voice and an e-mail address's internet, and
/// the formats of a picture other than the record's, which the phone names by its bytes.
const Declared kReadOnly = {
    {"X-NICKNAME", {}}, {"X-VALTSECONDNAME", {}}, {"ANNIVERSARY", {}},
    {"TEL", {"VOICE"}}, {"EMAIL", {"INTERNET"}},  {"PHOTO", {"JPEG", "GIF", "BMP"}},
};

/// The declared values each split into the kinds that they name together ("CELL,HOME").
Declared eachKind(Declared declared)
{
    for (auto& [property, values] : declared) {
        QByteArrayList kinds;
        for (const QByteArray& value : values) {
            for (const QByteArray& kind : value.split(',')) {
                if (!kinds.contains(kind))
                    kinds.append(kind);
            }
        }
        values = kinds;
    }
    return declared;
}

/// Each property and kind of `some` that `all` lacks.
QByteArrayList missingFrom(const Declared& all, const Declared& some)
{
    QByteArrayList missing;
    for (const auto& [property, types] : some) {
        const auto found = all.find(property);
        if (found == all.end()) {
            missing << property;
            continue;
        }
        for (const QByteArray& type : types) {
            if (!found->second.contains(type))
                missing << property + ';' + type;
        }
    }
    return missing;
}

/// `declared` without what `readOnly` names: a property of it with no kinds goes whole.
Declared withoutReadOnly(Declared declared, const Declared& readOnly)
{
    for (const auto& [property, types] : readOnly) {
        if (types.isEmpty()) {
            declared.erase(property);
            continue;
        }
        if (const auto found = declared.find(property); found != declared.end()) {
            for (const QByteArray& type : types)
                found->second.removeAll(type);
        }
    }
    return declared;
}

/// The phone's first message of a session in that version and encoding, as XML.
class DeclaredCapabilities : public testing::TestWithParam<std::pair<const char*, const char*>>
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SARVInitializeAPI(kSarvelApiVersion, u"Kavrel", nullptr), SARV_OK);
        m_phone.set({u"syncml"_qs, u"version"_qs, QString::fromLatin1(GetParam().first)});
        m_phone.set({u"syncml"_qs, u"encoding"_qs, QString::fromLatin1(GetParam().second)});
    }

    void TearDown() override { SARVTerminateAPI(nullptr); }

    QByteArray firstMessage()
    {
        SAHandle agent = nullptr;
        std::uint32_t options = 1;
        std::uint32_t reserved = 0;
        EXPECT_EQ(SARVOpenSA(m_phone.wideSerial(), kSyncAgentSyncML, &options, &agent, &reserved),
                  SARV_OK);
        const QByteArray notification =
            QByteArrayView(GetParam().first) == "1.2"
                ? binaryNotification("Harvane", kAlerted)
                : alertMessage("Harvane", "IMEI:" + m_phone.serial().toLatin1(), kAlerted);
        EXPECT_EQ(SARVSAPutPackage(agent, std::uint32_t(notification.size()),
                                   reinterpret_cast<const std::uint8_t*>(notification.constData()),
                                   300, 0),
                  SARV_OK);
        std::uint32_t length = 0;
        std::uint8_t* buffer = nullptr;
        EXPECT_EQ(SARVSAGetPackage(agent, &length, &buffer, 5, 0), SARV_OK);
        const QByteArray message(reinterpret_cast<const char*>(buffer), length);
        SARVSAFreePackage(buffer);
        SARVCloseSA(agent);
        return asXml(message);
    }

    support::VirtualPhone m_phone{{u"--model"_qs, u"KV-500"_qs}};
};

TEST_P(DeclaredCapabilities, EveryPropertyAndKindThatACardDeclaresIsKeptAndNoOther)
{
    const std::map<QByteArray, Declared> declared = declaredProperties(firstMessage());
    ASSERT_TRUE(declared.contains("text/x-vcard"));
    const Declared& card = declared.at("text/x-vcard");
    for (const char* property : {"TEL", "X-SIP", "X-ASSISTANT", "X-SPOUSE", "X-ANNIVERSARY"})
        EXPECT_TRUE(card.contains(property)) << property;
    for (const char* type : {"PAGER", "CAR", "PREF", "CELL", "FAX", "CELL,HOME", "FAX,WORK"})
        EXPECT_TRUE(card.at("TEL").contains(type)) << type;
    // Kinds that the phone keeps together are one value; those that it drops are not declared.
    for (const char* type : {"PAGER,HOME", "HOME,PAGER", "MSG", "ISDN"})
        EXPECT_FALSE(card.at("TEL").contains(type)) << type;
    EXPECT_EQ(card.at("ADR"), (QByteArrayList{"HOME", "WORK"}));
    EXPECT_EQ(card.at("EMAIL"), (QByteArrayList{"HOME", "WORK", "INTERNET"}));
    // Named by servers' own cards; the phone keeps none of them.
    for (const char* property :
         {"ROLE", "CATEGORIES", "GEO", "CALURI", "FBURL", "LABEL", "X-MANAGER", "X-KAVREL-FIELD"})
        EXPECT_FALSE(card.contains(property)) << property;

    // Every property and kind that it declares is read without a word of what it left out.
    for (const auto& [property, types] : card) {
        if (property == "BEGIN" || property == "END" || property == "VERSION")
            continue;
        for (const QByteArray& type : types.isEmpty() ? QByteArrayList{""} : types) {
            const QByteArray text = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Virtanen;Aino;;;\r\n"
                                    + cardLine(property, type) + "END:VCARD\r\n";
            virtualphone::versit::Leftovers leftovers;
            const auto items =
                virtualphone::versit::readClassic(virtualphone::Kind::Contact, text, &leftovers);
            EXPECT_EQ(items.size(), 1u) << text.constData();
            const QString left = leftovers.describe();
            // A kind that the phone takes the value of but keeps no such kind of is named.
            EXPECT_TRUE(left.isEmpty() || left.startsWith(QString::fromLatin1(type) + u" of "_qs))
                << text.constData() << left.toStdString();
        }
    }
}

TEST_P(DeclaredCapabilities, APictureIsDeclaredAndKeptAsItsBytesAlone)
{
    const Declared kinds = declaredProperties(firstMessage(), "VALUE").at("text/x-vcard");
    EXPECT_EQ(kinds.at("PHOTO"), (QByteArrayList{"INLINE", "BINARY"}));
    const QByteArray picture = QByteArray("\x89PNG\r\n\x1a\n picture", 18).toBase64();
    const struct
    {
        QByteArray line;
        bool kept;
    } cases[] = {
        {"PHOTO;ENCODING=BASE64;TYPE=PNG:" + picture, true},
        {"PHOTO;VALUE=INLINE;ENCODING=BASE64:" + picture, true},
        {"PHOTO;VALUE=binary;ENCODING=b:" + picture, true},
        {"PHOTO;VALUE=uri:http://example.org/aino.png", false},
        {"PHOTO;VALUE=URL:http://example.org/aino.png", false},
        {"PHOTO;VALUE=CONTENT-ID:<aino@example.org>", false},
    };
    for (const auto& [line, kept] : cases) {
        virtualphone::versit::Leftovers leftovers;
        const auto items = virtualphone::versit::readClassic(
            virtualphone::Kind::Contact,
            "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Virtanen;Aino;;;\r\n" + line + "\r\nEND:VCARD\r\n",
            &leftovers);
        ASSERT_EQ(items.size(), 1u) << line.constData();
        const auto& contact = std::get<virtualphone::Contact>(items[0]);
        const bool hasPicture = std::ranges::any_of(
            contact.fields, [](const auto& field) { return field.subType == field::kThumbnail; });
        EXPECT_EQ(hasPicture, kept) << line.constData();
        EXPECT_EQ(leftovers.describe().isEmpty(), kept)
            << line.constData() << leftovers.describe().toStdString();
    }
}

TEST_P(DeclaredCapabilities, ACalendarDeclaresWhatAnEntryHolds)
{
    const Declared calendar = declaredProperties(firstMessage()).at("text/x-vcalendar");
    for (const char* property :
         {"SUMMARY", "LOCATION", "DESCRIPTION", "DTSTART", "DTEND", "DUE", "AALARM", "DALARM",
          "RRULE", "EXDATE", "PRIORITY", "STATUS", "X-VELOAGENDAENTRYTYPE"})
        EXPECT_TRUE(calendar.contains(property)) << property;
    // A to-do's time of completion is read as its being done, but not kept; whether it is done
    // is its STATUS, and the phone's own number of it is no property of what the phone sends.
    for (const char* property : {"CATEGORIES", "CLASS", "TRANSP", "ATTENDEE", "ORGANIZER", "URL",
                                 "PERCENT-COMPLETE", "COMPLETED", "X-KAVREL-STATUS"})
        EXPECT_FALSE(calendar.contains(property)) << property;
}

TEST_P(DeclaredCapabilities, AStatusIsDeclaredWithTheValuesOfAToDoThatThePhoneKeeps)
{
    const Declared values = declaredProperties(firstMessage(), "").at("text/x-vcalendar");
    ASSERT_TRUE(values.contains("STATUS"));
    EXPECT_EQ(values.at("STATUS"), (QByteArrayList{"NEEDS ACTION", "COMPLETED"}));
    // No other property names values of its own.
    for (const auto& [property, kept] : values)
        EXPECT_TRUE(property == "STATUS" || kept.isEmpty()) << property.constData();

    const auto leftOfStatus = [](const QByteArray& component, const QByteArray& status) {
        const QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:" + component
                                + "\r\nSUMMARY:Review\r\nDTSTART:20270110T090000Z\r\n"
                                  "DTEND:20270110T100000Z\r\nDUE:20270110T100000Z\r\nSTATUS:"
                                + status + "\r\nEND:" + component + "\r\nEND:VCALENDAR\r\n";
        virtualphone::versit::Leftovers leftovers;
        const auto items =
            virtualphone::versit::readClassic(virtualphone::Kind::CalendarEntry, text, &leftovers);
        EXPECT_EQ(items.size(), 1u) << text.constData();
        return leftovers.describe();
    };
    // A to-do keeps every value declared; an event keeps none, and the values of its STATUS are
    // not among them.
    for (const QByteArray& status : values.at("STATUS"))
        EXPECT_EQ(leftOfStatus("VTODO", status).toStdString(), "") << status.constData();
    for (const char* status : {"TENTATIVE", "CONFIRMED", "CANCELLED"}) {
        EXPECT_FALSE(values.at("STATUS").contains(status)) << status;
        EXPECT_NE(leftOfStatus("VEVENT", status).toStdString(), "") << status;
    }
    EXPECT_NE(leftOfStatus("VTODO", "IN-PROCESS").toStdString(), "");
}

TEST_P(DeclaredCapabilities, WhatThePhoneSendsIsDeclaredAndNothingMore)
{
    const std::map<QByteArray, Declared> declared = declaredProperties(firstMessage());
    struct Store
    {
        const char* type;
        QByteArray written;
    };
    const Store stores[] = {
        {"text/x-vcard", virtualphone::versit::writeClassic(everyFieldFilled())},
        {"text/x-vcalendar", everyPartOfAnEntry()},
    };
    for (const Store& store : stores) {
        ASSERT_TRUE(declared.contains(store.type)) << store.type;
        const Declared kinds = eachKind(declared.at(store.type));
        const Declared frameless = withoutReadOnly(
            withoutReadOnly(kinds, {{"BEGIN", {}}, {"END", {}}, {"VERSION", {}}}), kReadOnly);
        const Declared written = writtenProperties(store.written);
        EXPECT_EQ(missingFrom(kinds, written).join(' ').toStdString(), "")
            << store.type << " sends what it does not declare:\n"
            << store.written.constData();
        EXPECT_EQ(missingFrom(written, frameless).join(' ').toStdString(), "")
            << store.type << " declares what it never sends:\n"
            << store.written.constData();
    }
}

TEST_P(DeclaredCapabilities, NotesOfPlainTextDeclareNoPropertiesAndVNotesWhatANoteHolds)
{
    EXPECT_FALSE(declaredProperties(firstMessage()).contains("text/vNote"));

    m_phone.set({u"syncml"_qs, u"notes"_qs, u"vnote"_qs});
    const QByteArray message = firstMessage();
    const std::map<QByteArray, Declared> declared = declaredProperties(message);
    ASSERT_TRUE(declared.contains("text/vNote")) << message.toStdString();
    const Declared& notes = declared.at("text/vNote");
    QByteArrayList names;
    for (const auto& [name, types] : notes)
        names << name;
    EXPECT_EQ(names.join(' ').toStdString(), "BEGIN BODY END LAST-MODIFIED SUMMARY VERSION");
    // What the phone sends of a note is what it declares.
    const virtualphone::Note note{.text = u"Subject\nand a body"_qs,
                                  .modified = toDateRecord(QDateTime::currentDateTimeUtc())};
    const Declared written = writtenProperties(virtualphone::versit::writeSyncNote(note));
    EXPECT_EQ(missingFrom(notes, written).join(' ').toStdString(), "");
    EXPECT_TRUE(message.contains("<CTType>text/vNote</CTType><VerCT>1.1</VerCT>"))
        << "its items' type: " << message.toStdString();
}

TEST_P(DeclaredCapabilities, APhoneOfSmallLimitsDeclaresWhatItLimitsAndTheRestAsItKeepsIt)
{
    m_phone.set({u"syncml"_qs, u"notes"_qs, u"vnote"_qs});
    const std::map<QByteArray, Declared> full = declaredProperties(firstMessage());
    m_phone.set({u"syncml"_qs, u"capabilities"_qs, u"small"_qs});
    const QByteArray message = firstMessage();
    const std::map<QByteArray, Declared> small = declaredProperties(message);
    const auto names = [&](const char* type) {
        QByteArrayList listed;
        for (const auto& [name, values] : small.at(type))
            listed << name;
        return listed.join(' ').toStdString();
    };
    EXPECT_EQ(names("text/x-vcard"), "BEGIN END N NOTE TEL VERSION");
    // A calendar, which it keeps without small limits, and a note's summary beside its body.
    EXPECT_EQ(small.at("text/x-vcalendar"), full.at("text/x-vcalendar"));
    EXPECT_EQ(small.at("text/vNote"), full.at("text/vNote"));
    if (QByteArrayView(GetParam().first) == "1.1") {
        EXPECT_TRUE(message.contains("<PropName>SUMMARY</PropName><DataType>chr</DataType>"
                                     "<Size>40</Size>"))
            << message.toStdString();
    }
}

TEST_P(DeclaredCapabilities, APhoneSetToDeclareNothingDeclaresNothing)
{
    m_phone.set({u"syncml"_qs, u"capabilities"_qs, u"off"_qs});
    const QByteArray message = firstMessage();
    EXPECT_TRUE(message.contains("<DevInf")) << message.toStdString();
    EXPECT_FALSE(message.contains("CTCap")) << message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(VersionsAndEncodings, DeclaredCapabilities,
                         testing::Values(std::pair("1.1", "xml"), std::pair("1.1", "wbxml"),
                                         std::pair("1.2", "xml"), std::pair("1.2", "wbxml")),
                         [](const auto& info) {
                             return "Version" + std::string(info.param.first).replace(1, 1, "")
                                    + info.param.second;
                         });

} // namespace
