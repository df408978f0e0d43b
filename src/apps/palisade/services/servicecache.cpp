#include "palisade/services/servicecache.h"

#include "palisade/streams/stringlist.h"
#include "platform/datastream.h"
#include "platform/settings.h"

#include <QtEndian>

namespace {

const QString kCacheGroup = u"FeatureCache"_qs;
const QString kTextsKey = u"/desc"_qs;
const QString kIconKey = u"/img"_qs;
constexpr int kCompressionLevel = 9;
constexpr quint32 kLargestIconBytes = 16 << 20;

QByteArray encodeIcon(const QIcon& icon)
{
    return qCompress(platform::streamed(icon, palisade::kStreamVersion), kCompressionLevel);
}

QIcon decodeIcon(const QByteArray& compressed)
{
    // qUncompress allocates whatever the first four bytes claim.
    if (compressed.size() <= qsizetype(sizeof(quint32))
        || qFromBigEndian<quint32>(compressed.constData()) > kLargestIconBytes) {
        return {};
    }

    return platform::readStreamed<QIcon>(qUncompress(compressed), palisade::kStreamVersion);
}

ServiceEntry readEntry(const platform::Settings& settings, const QString& group)
{
    const QStringList texts =
        palisade::decodeStrings(settings.value(group + kTextsKey).toByteArray());
    return {texts.value(0), texts.value(1), texts.value(2),
            decodeIcon(settings.value(group + kIconKey).toByteArray())};
}

void writeEntry(platform::Settings& settings, const QString& group, const ServiceEntry& entry)
{
    settings.setValue(group + kTextsKey,
                      palisade::encodeStrings({entry.name, entry.toolTip, entry.statusTip}));
    if (!entry.icon.isNull())
        settings.setValue(group + kIconKey, encodeIcon(entry.icon));
}

} // namespace

CServiceCache::CServiceCache(std::function<void()> startMainWindow)
    : m_startMainWindow(std::move(startMainWindow))
{
    load();
}

CServiceCache::~CServiceCache()
{
    save();
}

int CServiceCache::load()
{
    clear();
    platform::Settings settings;
    settings.beginGroup(kCacheGroup);
    for (const QString& provider : settings.childGroups()) {
        auto& entries = m_entries[QUuid(provider)];
        settings.beginGroup(provider);
        for (const QString& code : settings.childGroups())
            entries.insert(code.toInt(), readEntry(settings, code));
        settings.endGroup();
    }
    return int(m_entries.size());
}

void CServiceCache::save() const
{
    platform::Settings settings;
    settings.beginGroup(kCacheGroup);
    for (const auto& [provider, entries] : m_entries.asKeyValueRange()) {
        settings.beginGroup(provider.toString());
        for (const auto& [code, entry] : entries.asKeyValueRange())
            writeEntry(settings, QString::number(code), entry);
        settings.endGroup();
    }
}

void CServiceCache::clear()
{
    m_entries.clear();
}

void CServiceCache::addService(qint32 code, QUuid providerId, ServiceEntry entry, QObject* provider)
{
    m_entries[providerId][code] = std::move(entry);
    m_relays.try_emplace(code, code).first->second.attachProvider(provider);
}

ServiceEntry CServiceCache::service(qint32 code) const
{
    for (const auto& entries : m_entries) {
        if (entries.contains(code))
            return entries[code];
    }
    return {};
}

void CServiceCache::setServicesEnabled(qint32 state)
{
    for (auto& [code, relay] : m_relays)
        relay.setEnabled(state != 0);
}

void CServiceCache::executeService(qint32 code, const QStringList& targets, QObject* consumer)
{
    const auto [position, isNew] = m_relays.try_emplace(code, code);
    CServiceRelay& relay = position->second;
    if (isNew)
        relay.attachConsumer(consumer);
    if (!relay.hasProvider())
        m_startMainWindow();
    relay.onExecuteService(code, targets);
}
