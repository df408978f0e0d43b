#pragma once

#include "harvane/operations/asyncoperation.h"

#include "phone/api/codes.h"

#include <memory>

namespace harvane {

class QellDevice;

/// Copies one file into a folder of the phone, on a device object of its own. After a
/// conversion it carries the converted file and removes it afterwards.
class QellAsyncOperationCopyToPhone : public QellAsyncOperation
{
    Q_OBJECT

public:
    /// `device` is the target phone; the operation copies only its serial.
    QellAsyncOperationCopyToPhone(QellAsyncManager* manager, int dependency, const QString& source,
                                  const QString& targetFolder, const QellDevice* device,
                                  bool severalFiles, bool removeSourceWhenDone);
    ~QellAsyncOperationCopyToPhone() override;

    /// Tried once when the target folder does not exist.
    void setAlternateFolder(const QString& folder) { m_alternateFolder = folder; }

    void cancel() override;
    void onCancelled() override;

    /// The message for a failed copy's code; the folders as the user knows them.
    static QString failureText(phone::Code code, const QString& targetFolder,
                               const QString& firstTargetFolder, bool alternateTried);

public slots:
    void copyProgressChanged(int progress);

protected:
    void run() override;

private:
    phone::Code copy();
    phone::Code copyAskingToOverwrite();
    void removeConvertedSource();

    std::unique_ptr<QellDevice> m_device;
    QString m_sourcePath;
    QString m_targetFolder;
    QString m_alternateFolder;
    bool m_alternateTried = false;
    bool m_ran = false;
    bool m_removeSource;
    bool m_severalFiles;
    QString m_firstTargetFolder;
};

} // namespace harvane
