#include "sync/duzezudaruzi/server/controller/controllerhelper.h"

#include "sync/duzezudaruzi/module/duzezudaruziapp.h"
#include "sync/duzezudaruzi/server/controller/controller.h"
#include "sync/duzezudaruzi/server/controller/credentialmask.h"

#include "syncapi/logtypes.h"

#include "platform/codepage.h"

namespace duzezudaruzi {

namespace {

constexpr int kEngineTitle = 4004;
constexpr int kLastPackage = 7;

constexpr const char16_t* kPackageNames[] = {u"Zero", u"One",  u"Two", u"Three",
                                             u"Four", u"Five", u"Six", u"Unknown"};

bool writesType(std::int16_t type)
{
    return (type >= 0 && type <= 8) || type == 11 || type == 12 || type == 14;
}

QString stringOf(std::int32_t id)
{
    return id == 0 ? QString() : module().string(id);
}

bool logsPackages()
{
    return module().environment().GetLoggingLevel() & kLogPackages;
}

} // namespace

QString PackageTitle(std::int32_t package, bool received)
{
    if (package < 0 || package > kLastPackage)
        return {};
    return (received ? u"Incoming - Package "_qs : u"Outgoing - Package "_qs)
           + QString::fromUtf16(kPackageNames[package]);
}

CSMLControllerHelper::~CSMLControllerHelper() = default;

void CSMLControllerHelper::HelperReport(IProgress3* sink, const QString& title, const QString& text,
                                        std::int16_t type, bool flag, const QString& detail,
                                        std::int32_t code)
{
    syncmodel::ISynchProgress3 progress(module().abortClock());
    progress.AttachDispatch(sink, false);
    if (sink && writesType(type)) {
        progress.LogEx(type, flag ? 1 : 0, 0, code, title, text, detail);
        if (type == kLogWrn)
            SetReported();
    }
    CSynchTransportDriver* transport = m_pController ? m_pController->GetTransport() : nullptr;
    if (sink && transport) {
        const QString diagnostic = transport->GetLastErrorText();
        if (!diagnostic.isEmpty()) {
            const bool details = module().environment().GetLoggingLevel() & kLogDiagnostics;
            progress.LogEx(details ? kLogWrn : kLogInf, 0, 0, code, title, text, diagnostic);
            transport->ClearLastErrorText();
        }
    }
    progress.DetachDispatch();
}

void CSMLControllerHelper::HelperReportIds(IProgress3* sink, std::int32_t titleId,
                                           std::int32_t textId, std::int16_t type, bool flag,
                                           std::int32_t detailId, std::int32_t code)
{
    HelperReport(sink, stringOf(titleId), stringOf(textId), type, flag, stringOf(detailId), code);
}

void CSMLControllerHelper::HelperLogMessage(const QString& title, const QString& text,
                                            std::int16_t type, bool flag, const QString& detail,
                                            std::int32_t code)
{
    if (m_pController && m_pController->GetProgress())
        HelperReport(m_pController->GetProgress()->IsAttached(), title, text, type, flag, detail,
                     code);
}

void CSMLControllerHelper::HelperLogError(std::int32_t titleId, std::int32_t textId,
                                          std::int16_t type, bool flag, std::int32_t detailId,
                                          std::int32_t code)
{
    if (m_pController && m_pController->GetProgress())
        HelperReportIds(m_pController->GetProgress()->IsAttached(), titleId, textId, type, flag,
                        detailId, code);
}

void CSMLControllerHelper::HelperLogText(const QString& text)
{
    if (text.isEmpty() || !logsPackages())
        return;
    QString title = module().string(kEngineTitle);
    if (title.isEmpty())
        title = u"Server Information"_qs;
    HelperLogMessage(title, text, kLogDbg, false, {}, 0);
}

void CSMLControllerHelper::HelperLogPackage(const syncmodel::CByteStream& bytes, bool received,
                                            bool binary, std::int32_t package)
{
    if (!m_pController || !logsPackages() || !m_pController->GetProgress())
        return;
    syncmodel::ISynchProgress3* progress = m_pController->GetProgress();
    const QString title = PackageTitle(package, received);
    const QByteArray masked = MaskCredentials(bytes.bytes(), binary);
    if (binary) {
        progress->LogEx(kLogDbgXml, 0, 0, 0, title, {},
                        QString::fromLatin1(masked.toHex().toUpper()));
        return;
    }
    QString text = platform::fromSystemCodePage(masked);
    const qsizetype start = text.indexOf(u"<SyncML");
    if (start >= 0) {
        text = text.mid(start);
        if (!text.contains(u"</SyncML>"))
            text += u"</SyncML>"_qs;
    }
    progress->LogEx(kLogDbgXml, 0, 0, 0, title, u"<Top>\r\n"_qs + text + u"</Top>"_qs, {});
}

} // namespace duzezudaruzi
