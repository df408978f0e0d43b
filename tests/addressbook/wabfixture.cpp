/*
 * Builds the settings for an address book in the scratch folder and drives the engine through
 * them. `WabEngine` creates the engine, `init` hands it the main and its own settings as streams,
 * and `read` and `write` then pass vCard text through a stream in each call. `init` has to come
 * before both. The free functions at the end take single values out of entries and replies.
 */
#include "wabfixture.h"

#include "support/files.h"
#include "support/surroundings.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/setup/wadrbsetup.h"

#include "platform/resolver.h"
#include "platform/resources/resourcemodule.h"

#include <gtest/gtest.h>

using namespace syncmodel;

namespace wabtest {

QString addressBook()
{
    return support::scratchPath(u"Address Book"_qs);
}

QString sharedContacts()
{
    return addressBook() + u"/Shared Contacts"_qs;
}

QByteArray engineSettings()
{
    CWadrbSetup setup;
    setup.SetWabfile(addressBook());
    setup.SetWabIdentity(1);
    return support::setupBytes(setup);
}

QByteArray mainSettings()
{
    CSynchSetup setup;
    setup.Reset();
    setup.SetDataTypeEnabled(kContacts, 1);
    // The same key as in `wadrbEngine`; it names the engine that handles contacts on this node.
    setup.SetApplicationKey(0, kContacts, u"WADRB"_qs);
    return support::setupBytes(setup);
}

support::EngineUnderTest wadrbEngine()
{
    support::EngineUnderTest engine;
    engine.library = u"Vossa_Wadrb"_qs;
    engine.engineKey = u"WADRB"_qs;
    engine.progIdTemplate = u"%COMPANY%.%PRODUCT%.WADRB.ISynchAppU"_qs;
    engine.dataType = kContacts;
    return engine;
}

WabEngine::WabEngine()
    : m_engine(support::createEngine(wadrbEngine()))
    , m_sink(new support::RecordingSink)
{
    // A constructor cannot use ASSERT, so a missing engine is only reported here, and the
    // destructor has to check for it again.
    EXPECT_TRUE(m_engine);
}

WabEngine::~WabEngine()
{
    if (m_engine)
        m_engine->Term(nullptr);
}

std::int32_t WabEngine::init()
{
    const auto main = support::streamOf(mainSettings());
    const auto own = support::streamOf(engineSettings());
    return m_engine->Init(m_sink.get(), main.get(), own.get());
}

std::vector<std::unique_ptr<CEntry>> WabEngine::read(std::int16_t mode, const QString& reference,
                                                     std::int32_t* result)
{
    // Starts empty: the engine writes its entries into it, and they are parsed from it at the end.
    const auto stream = support::streamOf({});
    const std::int32_t answer =
        m_engine->ReadSource(nullptr, stream.get(), kContacts, mode, reference);
    // A caller that takes the answer judges it itself; for the others anything but 0 fails the
    // test.
    if (result)
        *result = answer;
    else
        EXPECT_EQ(answer, 0);
    return support::entriesOf(stream.get());
}

std::int32_t WabEngine::write(std::int16_t action, const QString& card, QByteArray* reply)
{
    // The card sits inside two nested VCARD envelopes. Its last line must end in CRLF, or
    // END:VCARD would run into that line's value.
    const auto stream = support::streamOf((u"BEGIN:VCARD\r\nVERSION:2.1\r\nBEGIN:VCARD\r\n"_qs
                                           + card + u"END:VCARD\r\nEND:VCARD\r\n"_qs)
                                              .toUtf8());
    const std::int32_t result = m_engine->WriteSource(nullptr, stream.get(), kContacts, action, {});
    // The reply comes back in the stream that carried the card, so it can be read only after the
    // call.
    if (reply)
        *reply = support::bytesOf(stream.get());
    return result;
}

QString uidOf(const CEntry& entry)
{
    return entry.GetUid() ? entry.GetUid()->GetValue() : QString();
}

QString uidInReply(const QByteArray& reply)
{
    const qsizetype at = reply.indexOf("UID:");
    // Takes what lies between "UID:" and the next carriage return: in "UID:12\r\n" the return is
    // at 6, and 6 - 0 - 4 gives the two characters "12".
    return at < 0 ? QString()
                  : QString::fromLatin1(reply.mid(at + 4, reply.indexOf('\r', at) - at - 4));
}

QString valueOf(const CEntry& entry, const QString& name)
{
    const CvProperty* property = entry.GetData()->Find(name);
    return property ? property->GetValue() : QString();
}

QString wadrbString(int id)
{
    const platform::ResourceModule* module =
        platform::ResourceModule::load(platform::languageFolder() + u"/Vossa_Wadrb_eng.zrl"_qs);
    return module ? module->string(std::uint32_t(id)).value_or(QString()) : QString();
}

} // namespace wabtest
