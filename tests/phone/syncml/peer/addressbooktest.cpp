// A real-size address book between the phone's SyncML client, at its default settings, and Debian's
// SyncML server: a slow sync of every card, a two-way sync with new cards on both sides and one
// that carries nothing, in SyncML 1.1 and 1.2, XML and WBXML. SYNCML_CARDS sets how many cards
// the phone starts with (1,500 unless it says otherwise).

#include "corpus.h"
#include "dialects.h"
#include "phone/syncml/syncevolution.h"

#include "support/files.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int kDefaultCards = 1'500;

int cardCount()
{
    bool isNumber = false;
    const int count = qEnvironmentVariableIntValue("SYNCML_CARDS", &isNumber);
    return isNumber && count > 0 ? count : kDefaultCards;
}

QString cardName(const QString& side, int index)
{
    return u"%1%2 Person"_qs.arg(side).arg(index, 5, 10, QChar(u'0'));
}

/// A small card as a phone's address book holds most: a name and a mobile number.
QByteArray card(const QString& name, int index)
{
    return "BEGIN:VCARD\r\nVERSION:2.1\r\nN:" + name.section(u' ', 1).toUtf8() + ';'
           + name.section(u' ', 0, 0).toUtf8() + "\r\nFN:" + name.toUtf8() + "\r\nTEL;CELL:+35840"
           + QByteArray::number(index) + "\r\nEND:VCARD\r\n";
}

class AddressBook : public testing::TestWithParam<Dialect>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SyncEvolutionServer::isInstalled())
            << "syncevolution-http is not installed: packages.txt lists it";
        m_phone.set({u"syncml"_qs, u"version"_qs, QString::fromLatin1(GetParam().version)});
        m_phone.set({u"syncml"_qs, u"encoding"_qs, QString::fromLatin1(GetParam().encoding)});
        m_server = std::make_unique<SyncEvolutionServer>(
            SyncEvolutionServer::Options{.deviceId = u"IMEI:"_qs + m_phone.serial()});
        ASSERT_TRUE(m_server->isReady()) << m_server->output().toStdString();
    }

    void addOnPhone(const QString& side, int from, int count) const
    {
        QByteArray cards;
        for (int index = from; index < from + count; ++index)
            cards += card(cardName(side, index), index);
        m_phone.importData(u"vcf"_qs, cards);
    }

    void addOnServer(const QString& side, int from, int count) const
    {
        for (int index = from; index < from + count; ++index)
            support::writeFile(m_server->storeFolder(u"contacts"_qs) + u'/' + side
                                   + QString::number(index),
                               card(cardName(side, index), index));
    }

    /// Runs `vphone sync` of the contacts as a user would; what it printed.
    QByteArray sync(const QStringList& options = {}) const
    {
        QElapsedTimer timer;
        timer.start();
        const support::Finished run =
            support::run(u"vphone"_qs, QStringList{u"sync"_qs, m_phone.serial(), u"--server"_qs,
                                                   m_server->url(), u"--store"_qs, u"contacts"_qs}
                                           + options);
        std::printf("%s %s: %lld ms\n", GetParam().name, qPrintable(options.join(u' ')),
                    timer.elapsed());
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString() << run.errors.toStdString();
        return run.output.trimmed();
    }

    QStringList phoneNames() const
    {
        QStringList names;
        for (const QJsonValue item : m_phone.dump(u"contacts"_qs))
            names.append(item[u"name"].toString().trimmed());
        names.sort();
        return names;
    }

    QStringList serverNames() const
    {
        const support::Finished read = support::run(
            u"/usr/bin/python3"_qs, {QStringLiteral(SYNCML_PEER_FOLDER "/../serverfiles.py"),
                                     m_server->storeFolder(u"contacts"_qs)});
        EXPECT_EQ(read.exitCode, 0) << read.errors.toStdString();
        QStringList names;
        for (const QJsonValue name : QJsonDocument::fromJson(read.output).array())
            names.append(name.toString());
        names.sort();
        return names;
    }

    void expectBothHold(qsizetype count) const
    {
        const QStringList phone = phoneNames();
        const QStringList server = serverNames();
        EXPECT_EQ(phone.size(), count);
        EXPECT_EQ(server.size(), count);
        EXPECT_TRUE(phone == server) << "the phone and the server hold other cards";
    }

    support::VirtualPhone m_phone{{u"--model"_qs, u"KV-500"_qs}};
    std::unique_ptr<SyncEvolutionServer> m_server;
};

TEST_P(AddressBook, EverySessionEndsWellAtTheDefaults)
{
    const int cards = cardCount();
    addOnPhone(u"Phone"_qs, 0, cards);
    EXPECT_EQ(
        sync({u"--mode"_qs, u"slow"_qs}),
        QByteArray("Contacts: slow, %1 sent, 0 received").replace("%1", QByteArray::number(cards)));
    expectBothHold(cards);

    // A two-way sync that carries a tenth as many new cards each way.
    const int added = std::max(1, cards / 10);
    addOnPhone(u"Later"_qs, 0, added);
    addOnServer(u"Server"_qs, 0, added);
    EXPECT_EQ(sync(), QByteArray("Contacts: two-way, %1 sent, %1 received")
                          .replace("%1", QByteArray::number(added)));
    expectBothHold(cards + 2 * added);

    EXPECT_EQ(sync(), "Contacts: two-way, 0 sent, 0 received");
    expectBothHold(cards + 2 * added);
}

/// A card larger than the phone takes, which the server holds since the phone gave it.
using LargeCard = AddressBook;

TEST_P(LargeCard, ARefreshFromTheServerLeavesItOnThePhoneAndNamesIt)
{
    const std::vector<CorpusFile> corpus = phoneContacts();
    const auto photo = std::ranges::find(corpus, u"photo"_qs, &CorpusFile::name);
    ASSERT_NE(photo, corpus.end());
    m_phone.importData(u"vcf"_qs, photo->contents);
    addOnPhone(u"Small"_qs, 0, 2);
    EXPECT_EQ(sync({u"--mode"_qs, u"slow"_qs}), "Contacts: slow, 3 sent, 0 received");
    expectBothHold(3);

    const QByteArray refresh = sync({u"--mode"_qs, u"refresh-from-server"_qs});
    EXPECT_TRUE(refresh.startsWith("Contacts: refresh-from-server, 0 sent, 2 received"))
        << refresh.toStdString();
    EXPECT_TRUE(refresh.contains("\n  held on the server: ")
                && refresh.contains(u"\"%1\": "_qs.arg(kPhonePhotoCard).toUtf8())
                && refresh.contains("larger than the phone takes (65536 bytes)"))
        << refresh.toStdString();
    expectBothHold(3);
    // A refresh that follows at once leaves it too.
    EXPECT_TRUE(sync({u"--mode"_qs, u"refresh-from-server"_qs}).contains("held on the server: "));
    expectBothHold(3);
    // The server links the held card to the phone's again in a slow sync.
    EXPECT_EQ(sync(), "Contacts: slow, 3 sent, 0 received");
    expectBothHold(3);
    EXPECT_EQ(sync(), "Contacts: two-way, 0 sent, 0 received");

    // An edit of the held card on the phone changes the server's copy of it.
    QString uid;
    for (const QJsonValue contact : m_phone.dump(u"contacts"_qs)) {
        if (!contact[u"name"].toString().startsWith(u"Small"))
            uid = contact[u"uid"].toString();
    }
    ASSERT_FALSE(uid.isEmpty());
    QByteArray edited = photo->contents;
    edited.replace("END:VCARD", "TEL;CELL:+358401111111\r\nEND:VCARD");
    const QTemporaryDir folder;
    const QString path = folder.filePath(u"edited.vcf"_qs);
    support::writeFile(path, edited);
    m_phone.run(u"edit"_qs, {uid, path});
    EXPECT_EQ(sync(), "Contacts: two-way, 1 sent, 0 received");
    expectBothHold(3);
}

INSTANTIATE_TEST_SUITE_P(Dialects, LargeCard, testing::Values(kDialects[0], kDialects[3]),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Dialects, AddressBook, testing::ValuesIn(kDialects),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
