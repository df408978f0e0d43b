#pragma once

// The phone side of a run for the tests: scripted answers, and every call in order.

#include "synch/engines/testengines.h"

#include "syncapi/synchapp2.h"

#include "platform/component.h"
#include "platform/storage/storage.h"

namespace synchtest {

class RecordingPhone : public platform::Component<ISynchApp2>
{
public:
    EngineScript script;
    /// CheckSource2's answer by data type; 0 for the others.
    std::map<int, std::int32_t> checkAnswers;
    /// WriteSource2's answer by data type, before the answers by member.
    std::map<int, std::int32_t> writeAnswers;
    /// A contact as the phone keeps it, whole vCard text: an insert of a contact answers 3 with
    /// it, and the outcome asked about it later answers 0 with it.
    QByteArray storedContact;
    /// Whether reading the contacts answers the stored contact.
    bool reportsStoredContact = false;

    std::int32_t Init2(IProgress3*, platform::IComponent*, platform::IComponent*) override
    {
        return answer(u"Init2"_qs);
    }
    std::int32_t Term2(IProgress3*) override { return answer(u"Term2"_qs); }
    std::int32_t Open2(IProgress3*) override { return answer(u"Open2"_qs); }
    std::int32_t Close2(IProgress3*) override { return answer(u"Close2"_qs); }
    std::int32_t CheckSource2(IProgress3*, std::int16_t type) override
    {
        answer(u"CheckSource2"_qs, type);
        const auto found = checkAnswers.find(type);
        return found == checkAnswers.end() ? 0 : found->second;
    }
    std::int32_t ReadSource2(IProgress3*, platform::IComponent* stream, std::int16_t type,
                             std::int16_t state, const QString&) override
    {
        const std::int32_t answered = answer(u"ReadSource2"_qs, type, state);
        if (reportsStoredContact && type == kContactType && state == 0) {
            replace(stream, storedContact);
            return 0;
        }
        return answered;
    }
    std::int32_t WriteSource2(IProgress3*, platform::IComponent* stream, std::int16_t type,
                              std::int16_t state, const QString&) override
    {
        const std::int32_t answered = answer(u"WriteSource2"_qs, type, state);
        if (!storedContact.isEmpty() && type == kContactType && state == kInsert) {
            replace(stream, storedContact);
            return kWrittenLater;
        }
        const auto found = writeAnswers.find(type);
        return found == writeAnswers.end() ? answered : found->second;
    }
    std::int32_t UpdateSource2(IProgress3*, platform::IComponent* stream, std::int16_t type,
                               std::int16_t state, const QString&) override
    {
        const std::int32_t answered = answer(u"UpdateSource2"_qs, type, state);
        if (!storedContact.isEmpty() && type == kContactType && state == kInsert) {
            replace(stream, storedContact);
            return 0;
        }
        return answered;
    }

private:
    static constexpr int kContactType = 4;
    static constexpr int kInsert = 1;
    static constexpr std::int32_t kWrittenLater = 3;

    static void replace(platform::IComponent* stream, const QByteArray& text)
    {
        auto* bytes = static_cast<platform::IStream*>(
            stream->queryInterface(platform::IStream::kInterfaceId));
        bytes->setSize(0);
        bytes->seek(0, platform::SeekOrigin::Start);
        bytes->write(text.constData(), std::uint32_t(text.size()));
        bytes->seek(0, platform::SeekOrigin::Start);
    }

    std::int32_t answer(const QString& member, int type = -1, int state = -1)
    {
        script.calls.push_back({member, type, state});
        if (script.onCall)
            script.onCall(script.calls.back());
        const auto found = script.answers.find(member);
        return found == script.answers.end() ? 0 : found->second;
    }
};

} // namespace synchtest
