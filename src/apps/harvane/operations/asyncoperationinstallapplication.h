/*
 * Declares the operation that installs a package; its base class starts it through run().
 */
#pragma once

#include "harvane/operations/asyncoperation.h"

#include "phone/api/codes.h"

#include <memory>

namespace harvane {

class QellDevice;

/// Asks the phone to install one application package, on a device object of its own.
class QellAsyncOperationInstallApplication : public QellAsyncOperation
{
    Q_OBJECT

public:
    // Takes only the serial from the device, which may be null.
    QellAsyncOperationInstallApplication(QellAsyncManager* manager, const QString& package,
                                         const QString& targetFolder, const QellDevice* device,
                                         bool severalFiles);
    ~QellAsyncOperationInstallApplication() override;

    void cancel() override;
    void onCancelled() override;

public slots:
    // Called directly in the thread that emits the device's progress.
    void copyProgressChanged(int progress);

protected:
    void run() override;

private:
    // Returns the phone's last code, or ESARV_CANCELLED.
    phone::Code install();

    // Owned here, so cancel() can reach it.
    std::unique_ptr<QellDevice> m_device;
    QString m_packagePath;
    QString m_targetFolder;
    bool m_severalFiles;
};

} // namespace harvane
