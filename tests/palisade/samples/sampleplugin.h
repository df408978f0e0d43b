/*
 * Gives the samples a common plug-in base that writes its life's steps to the journal, where tests
 * check their order. It is a widget and a plug-in in one object. A derived class picks the course
 * of its end by setting `m_endRequest`, which `beginEnd` then follows.
 */
#pragma once

#include "palisade/samples/journal.h"
#include "viewapi/constants.h"
#include "viewapi/plugininitialize.h"

#include <QTimer>
#include <QWidget>

namespace samples {

/// Notes the steps of its life, each after its name.
class SamplePlugin : public QWidget, public IPluginInitialize
{
    Q_OBJECT
    Q_INTERFACES(IPluginInitialize)

public:
    SamplePlugin(const QString& name, QUuid id, viewapi::PluginKind kind)
        : m_id(id)
        , m_kind(kind)
    {
        // The name starts the journal lines, and `SampleView` also derives its label, file type
        // and extension from it.
        setObjectName(name);
    }
    ~SamplePlugin() override { log("deleted"); }

    void initialize(QCoreApplication*, QWidget*, IFileAssociation*) override { log("initialize"); }
    QWidget* getPluginWidget() override { return this; }
    qint32 getPluginCategory(QString&) override { return viewapi::pluginCategory(m_kind, 0x30002); }
    QUuid getPluginId() override { return m_id; }
    QList<QUuid> getPrimaryObjectTypes() override { return {m_id}; }
    void setBrowserControl(IBrowserControl*) override { log("help"); }
    void setLanguage(QString language) override { log("language " + language); }
    bool okToExit() override { return true; }
    // True means that the end takes time and `ended` will tell when it is over; false means there
    // is nothing to wait for. With `kEndLater` the signal comes 300 ms after the request.
    bool beginEnd() override
    {
        log("end begun");
        switch (m_endRequest) {
        case kEndLater:
            QTimer::singleShot(kEndTime, this, &SamplePlugin::tellEnd);
            return true;
        case kEndWithinRequest:
            // Here `ended` is emitted before the caller has the return value, so a caller must be
            // ready for the signal before it asks.
            tellEnd();
            return true;
        case kNeverEnd:
            return true;
        default:
            return false;
        }
    }
    void uninitialize() override { log("uninitialize"); }
    void installPlugin(QString, IFileAssociation*) override {}
    void uninstallPlugin(IFileAssociation*) override {}
    int initializationComplete() override
    {
        log("complete");
        return 0;
    }

signals:
    void ended();

protected:
    // Trimming drops the blank that an activation without targets would leave, so the line reads
    // "Notes activate 1 70".
    void log(const QString& event) const { note((objectName() + ' ' + event).trimmed()); }
    static bool isEndRequest(qint32 opCode)
    {
        return opCode == kEndLater || opCode == kEndWithinRequest || opCode == kNeverEnd;
    }

    /// How the end goes: one of the operations that ask for time, or 0.
    qint32 m_endRequest = 0;

private:
    void tellEnd()
    {
        log("ended");
        emit ended();
    }

    QUuid m_id;
    viewapi::PluginKind m_kind;
};

} // namespace samples
