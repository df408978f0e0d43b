#include "harvane/operations/asyncoperationconvert.h"

#include "harvane/base/util.h"
#include "harvane/processes/mediaconverter.h"
#include "harvane/processes/processloader.h"

#include "platform/folders.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace harvane {
namespace {

constexpr int kPollInterval = 200;
/// Polls after Ferrule's exit in which its last record may still arrive.
constexpr int kPollsAfterExit = 5;
/// Attempts to remove an output that Ferrule still holds, a second apart.
constexpr int kRemoveAttempts = 11;
constexpr int kRemovePause = 1000;
/// The error recorded when Ferrule ended without its last record.
constexpr int kEndedWithoutEnd = -3;
/// The error recorded when the conversion's own folder could not be made.
constexpr int kNoOutputFolder = -4;

enum Status { Starting = 1, Running = 2 };

} // namespace

QellAsyncOperationConvert::QellAsyncOperationConvert(
    QellAsyncManager* manager, const QString& source, const QString& destinationFolder,
    int audioFormat, quint8 audioQuality, int videoFormat, quint8 videoQuality,
    const QString& phoneSerial, quint32 phoneDeviceType)
    : QellAsyncOperation(manager, -1)
    , m_sourcePath(source)
    , m_audioFormat(audioFormat)
    , m_audioQuality(audioQuality)
    , m_videoFormat(videoFormat)
    , m_videoQuality(videoQuality)
    , m_phoneSerial(phoneSerial)
{
    m_resourceName = "Convert";
    m_kind = Convert;

    // A folder of its own, so that outputs of one base name and the user's own files in the
    // destination never meet.
    QTemporaryDir folder(QDir(destinationFolder).filePath("harvane-conversion-XXXXXX"));
    folder.setAutoRemove(false);
    // Without it there is no output: a path outside the folder could name a file of the user's.
    if (folder.isValid()) {
        m_outputFolder = folder.path();
        m_outputPath = QDir(m_outputFolder).filePath(outputName(source, audioFormat));
    } else {
        m_error = kNoOutputFolder;
    }

    const QString pipeName = "mypipe_" + QString::number(operationId());
    m_pipeServer = new ProcessLoader(pipeName);
    m_pipeServer->start(QThread::InheritPriority);
    m_converter = new QellMediaConverter(pipeName, phoneSerial, phoneDeviceType);
    m_converter->loader = m_pipeServer;
    connect(m_converter, &QellMediaConverter::Sig_Cancel, m_pipeServer, &ProcessLoader::doCancel);
    connectConverter();
}

QellAsyncOperationConvert::~QellAsyncOperationConvert()
{
    m_pipeServer->doQuit();
    delete m_pipeServer;
    delete m_converter;
    if (!m_outputFolder.isEmpty()) {
        removeUnfinishedOutputs();
        QDir().rmdir(m_outputFolder);
    }
}

QString QellAsyncOperationConvert::temporaryFolder()
{
    return platform::knownFolder(platform::Folder::Temporary);
}

QString QellAsyncOperationConvert::outputName(const QString& source, int audioFormat)
{
    const bool audio = QellUtil::fileCategory(source) == QellUtil::Audio;
    const QString extension = !audio ? ".mp4" : audioFormat == 0 ? ".aac" : ".m4a";
    return QFileInfo(source).baseName() + extension;
}

void QellAsyncOperationConvert::connectConverter()
{
    connect(m_pipeServer, &ProcessLoader::Sig_fwProgress, m_converter,
            &QellMediaConverter::setProgress);
    connect(m_pipeServer, &ProcessLoader::Sig_fwStatus, m_converter,
            &QellMediaConverter::setStatus);
    connect(m_pipeServer, &ProcessLoader::Sig_fwProgress2, m_converter,
            &QellMediaConverter::setProgress2);
    connect(m_pipeServer, &ProcessLoader::Sig_fwDone, m_converter,
            &QellMediaConverter::processDone);
    connect(m_pipeServer, &ProcessLoader::Sig_fwCrashed, m_converter,
            &QellMediaConverter::doProcessCrashed);
    connect(m_pipeServer, &ProcessLoader::Sig_fwError, m_converter, &QellMediaConverter::setError);
    // What the converter passes over in silence decides the outcome: its last record, and the
    // end of its process.
    connect(m_pipeServer, &ProcessLoader::Sig_fwDone, this,
            &QellAsyncOperationConvert::converterEnded, Qt::DirectConnection);
    connect(m_pipeServer, &ProcessLoader::Sig_ProcessCrashed, this,
            &QellAsyncOperationConvert::converterExited, Qt::DirectConnection);

    connect(m_converter, qOverload<int>(&QellMediaConverter::progressChanged), this,
            &QellAsyncOperationConvert::convertProgressChanged, Qt::DirectConnection);
    connect(m_converter, &QellMediaConverter::errorEvent, this,
            &QellAsyncOperationConvert::errorEvent, Qt::DirectConnection);
    connect(m_converter, &QellMediaConverter::statusChanged, this,
            &QellAsyncOperationConvert::convertStatusChanged, Qt::DirectConnection);
}

void QellAsyncOperationConvert::run()
{
    m_status = Starting;
    if (m_error == 0) {
        startConverter();
        pollConversion();
    }

    if (isCancelled()) {
        QMetaObject::invokeMethod(m_converter, &QellMediaConverter::Sig_Cancel,
                                  Qt::QueuedConnection);
        removeOutput();
    } else if (m_error != 0 || !m_ended) {
        removeOutput();
        cancelChain();
        message(tr("[Unable to convert the file %1 to mobile optimised format.]")
                    .arg(QFileInfo(m_sourcePath).fileName()),
                1);
    }
    emit Sig_operationFinished(operationId());
}

void QellAsyncOperationConvert::startConverter()
{
    m_converter->sourceFile = m_sourcePath;
    QMetaObject::invokeMethod(
        m_converter,
        [this] {
            m_converter->convert(m_outputPath, m_audioFormat, m_audioQuality, m_videoFormat,
                                 m_videoQuality);
        },
        Qt::QueuedConnection);
}

void QellAsyncOperationConvert::pollConversion()
{
    int pollsAfterExit = 0;
    while (!isCancelled() && m_error == 0 && !m_ended && !isReleased()) {
        if (m_exited && ++pollsAfterExit > kPollsAfterExit) {
            m_error = kEndedWithoutEnd;
            break;
        }
        QThread::msleep(kPollInterval);
    }
}

void QellAsyncOperationConvert::removeOutput()
{
    for (int attempt = 0; attempt < kRemoveAttempts; ++attempt) {
        if (!QFileInfo::exists(m_outputPath) || QFile::remove(m_outputPath))
            return;
        QThread::msleep(kRemovePause);
    }
}

/// A converter that was killed leaves the hidden file that it wrote beside the output. The folder
/// is this conversion's own, so whatever is hidden in it is such a remnant.
void QellAsyncOperationConvert::removeUnfinishedOutputs()
{
    QDir folder(m_outputFolder);
    const QStringList remnants =
        folder.entryList(QStringList{".*"}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& remnant : remnants)
        folder.remove(remnant);
}

void QellAsyncOperationConvert::onCancelled()
{
    emit Sig_operationCancelled(operationId());
}

void QellAsyncOperationConvert::convertStatusChanged(int status)
{
    m_status = status;
}

void QellAsyncOperationConvert::convertProgressChanged(int progress)
{
    if (progress <= 100 && m_status == Running)
        emit Sig_progress(operationId(), progress);
}

void QellAsyncOperationConvert::errorEvent(int errorCode, QString)
{
    if (m_error == 0 && errorCode != 0)
        m_error = errorCode;
}

void QellAsyncOperationConvert::doPhoneDisconnected(QString imei)
{
    if (imei == m_phoneSerial)
        cancel();
}

void QellAsyncOperationConvert::converterEnded(int)
{
    m_ended = true;
}

void QellAsyncOperationConvert::converterExited(int)
{
    m_exited = true;
}

} // namespace harvane
