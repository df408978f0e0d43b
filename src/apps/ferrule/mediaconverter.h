#pragma once

#include "ferrule/conversionjob.h"
#include "tamlin/immcu.h"

#include <QObject>
#include <QSize>

#include <condition_variable>
#include <mutex>

namespace ferrule {

/// One conversion through the media engine. Status and progress are signalled on the engine's
/// callback thread, a failure once, at the end, on the thread of convert().
class MediaConverter : public QObject
{
    Q_OBJECT

public:
    MediaConverter();
    ~MediaConverter() override;

    /// Returns when the conversion has ended.
    void convert(const ConversionJob& job);

    /// Whether it was cancelled or told to quit. It signals nothing from then on.
    bool isStopping() const;

public slots:
    void onCancelled();
    void onQuit();
    void onStop();

signals:
    void statusChanged(int status);
    void progressChanged(int percentage);
    void progressChanged(int position, int duration);
    void errorEvent(int code, const QString& description);

private:
    struct Error
    {
        int code = 0;
        QString text;
    };

    /// What the two threads share.
    struct State
    {
        bool isStopping() const { return cancelled || quitRequested; }
        bool isUnderWay() const;

        int status = tamlin::IMMCU::STATUS_STARTING;
        Error error;
        bool cancelled = false;
        bool quitRequested = false;
    };

    bool open(const QString& source);
    bool prepare(const ConversionJob& job);
    bool setVideoParameters(const ConversionJob& job);
    bool setAudioParameters(const ConversionJob& job);
    QSize videoSize(bool forceSmallSize) const;
    void waitForEnd();
    void close();

    /// Stores `text` with the code that `call` answers, or with `codeIfThrown`. True for code 0.
    bool attempt(const std::function<int()>& call, const char* text, int codeIfThrown);

    static void mediaEngineCallback(tamlin::IMMCU* unit, int type);
    void onEngineProgress();
    void onEngineError();

    void setStatus(int status);
    void setError(int code, const QString& text);
    State state() const;
    void changeState(const std::function<void(State&)>& change);

    tamlin::IMMCU* m_unit = nullptr;
    /// Used on the callback thread only.
    int m_lastStatusSeen = -1;
    double m_lastPercentage = 0;

    mutable std::mutex m_mutex;
    std::condition_variable m_stateChanged;
    State m_state;
};

} // namespace ferrule
