#pragma once

#include "corbane/async/asyncoperation.h"

#include <QString>

#include <atomic>

class AMEE_ConversionData;
class QIODevice;

/// Turns one source file into the bytes that are attached to a multimedia message, on a worker
/// thread of the content view's manager. It writes into the caller's device, which must stay valid
/// until the operation has been deleted, and reports through signals; its destructor, on the GUI
/// thread, emits Progress(100) and then Finished.
class AMEE_ConversionOperation : public CAsyncOperation
{
    Q_OBJECT

public:
    explicit AMEE_ConversionOperation(CAsyncManager* manager);
    ~AMEE_ConversionOperation() override;

    /// Binds the work once, before the operation is queued. The owner is not used.
    virtual void SetData(QWidget* owner, const QString& sourcePath, QIODevice* destination,
                         AMEE_ConversionData* record);

    bool GetResult() const { return m_result; }

signals:
    void Progress(int a_iProgress);
    void Finished(bool a_bResult);
    /// A plug-in error code.
    void Error(int a_error);
    /// A temporary file that the receiver is to delete.
    void RemoveFile(QString ar_strPath);

protected:
    /// Writes all of `bytes` into the destination; false when it does not open.
    bool WriteDestination(const QByteArray& bytes);
    /// The output's name: the source's, with `extension` when the format changed.
    static QString OutputName(const QString& sourceName, bool formatChanged,
                              const QString& extension);

    std::atomic<bool> m_result = false;
    QString m_sourcePath;
    QIODevice* mp_destination = nullptr;
};

/// An operation on one kind of record: SetData binds the record when it is of that kind.
template<class Base, class Record>
class TMEE_ConversionOperation : public Base
{
public:
    using Base::Base;

    void SetData(QWidget* owner, const QString& sourcePath, QIODevice* destination,
                 AMEE_ConversionData* record) override
    {
        Base::SetData(owner, sourcePath, destination, record);
        mp_record = dynamic_cast<Record*>(record);
    }

protected:
    /// Null when the record given was of another kind.
    Record* mp_record = nullptr;
};
