/*
 * Joins the device service, the attached phone's data and the transfer worker. The service reports
 * phones to this object and to m_phoneInfo, which in turn calls back here to restart or stop the
 * worker. The view's requests are passed on to the worker, and those that need a phone are refused
 * while none is attached.
 */
#include "glimmet/document/glimmetdoc.h"

#include "glimmet/files/phonefolders.h"
#include "glimmet/services/appservices.h"
#include "glimmet/transfer/mireldawrapper.h"
#include "phone/devicemanager.h"

namespace glimmet {

namespace {

constexpr std::int32_t kSelectionMode = 2;
constexpr std::uint32_t kApplicationName = 17340;
const QString kTransferLog = u"TransferLog.xml"_qs;

} // namespace

CGlimmetDoc::CGlimmetDoc(const QString& manufacturer)
    : m_manufacturer(manufacturer)
    , m_pDeviceService(std::make_unique<ostrel::CCSDWrapper>())
{}

CGlimmetDoc::~CGlimmetDoc()
{
    // The service goes before the worker because its reports lead through m_phoneInfo to
    // m_pWorker. Left to the members' own order of destruction, the worker would go first.
    m_pDeviceService->Terminate();
    m_pDeviceService.reset();
    m_pWorker.reset();
}

void CGlimmetDoc::AttachToWindow(QWidget* mainWindow)
{
    SetApplicationName(text(kApplicationName), 1);
    SetWindow(mainWindow);
    ShowDeviceStatus(1);
    Update();
    // Both listeners are added before Initialize, so that a phone reported during that call
    // reaches them.
    m_pDeviceService->AddListener(this);
    m_pDeviceService->AddListener(&m_phoneInfo);
    m_pDeviceService->SetSelectionMode(kSelectionMode);
    m_pDeviceService->Initialize(mainWindow);
}

void CGlimmetDoc::CreateWorker()
{
    if (!m_pWorker)
        m_pWorker = std::make_unique<CMireldaWrapper>(m_manufacturer);
}

bool CGlimmetDoc::RequestCount(int& images, int& videos)
{
    // The counts stay 0 even on success: the return value only tells whether the worker took the
    // request.
    images = 0;
    videos = 0;
    if (!m_pWorker || !m_phoneInfo.IsAttached())
        return false;
    return m_pWorker->RequestCount(PhoneDataFolder(m_phoneInfo.Serial()) + kTransferLog);
}

bool CGlimmetDoc::RequestTransfer(const QString& target, int structure, bool erase, bool images,
                                  bool videos)
{
    if (!m_pWorker || !m_phoneInfo.IsAttached())
        return false;
    return m_pWorker->RequestTransfer(target, structure, erase, images, videos);
}

void CGlimmetDoc::RequestCancel()
{
    if (m_pWorker && m_phoneInfo.IsAttached())
        m_pWorker->RequestCancel();
}

void CGlimmetDoc::RequestStop()
{
    if (m_pWorker)
        m_pWorker->RequestStop();
}

bool CGlimmetDoc::SelectPhone()
{
    return m_pDeviceService && m_pDeviceService->SelectDevice(0) >= 0;
}

QString CGlimmetDoc::PhoneDataFolder(const QString& serial) const
{
    return phoneDataFolder(glimmetBaseFolder(m_manufacturer), serial);
}

bool CGlimmetDoc::IsPhoneSupported(const QString& serial)
{
    const auto devices = phone::DeviceManager::open();
    if (!devices)
        return false;
    const auto disabled = devices->property(serial, u"Tovik_disabled"_qs);
    // The property must be present and differ from "1": "0" gives true, while "1", a missing
    // property or no device manager gives false.
    return disabled && *disabled != u"1";
}

void CGlimmetDoc::RestartWorker()
{
    if (!m_pWorker || !m_phoneInfo.IsAttached())
        return;
    // The old run is stopped first, as the worker is started for one serial number at a time.
    m_pWorker->StopWorker();
    m_pWorker->StartWorker(m_phoneInfo.Serial());
}

void CGlimmetDoc::StopWorker()
{
    if (m_pWorker)
        m_pWorker->StopWorker();
}

void CGlimmetDoc::StopForUnsupported()
{
    if (m_pWorker)
        m_pWorker->StopWorker();
    OnUnsupportedDeviceAttached();
}

} // namespace glimmet
