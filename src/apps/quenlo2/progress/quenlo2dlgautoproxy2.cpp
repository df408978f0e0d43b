#include "quenlo2/progress/quenlo2dlgautoproxy2.h"

#include "quenlo2/dialogs/querydlg.h"
#include "quenlo2/dialogs/simpledlg.h"
#include "quenlo2/environment/environment.h"
#include "quenlo2/progress/progresswindow.h"

#include "logml/logrecord.h"
#include "platform/resources/formatmessage.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/text/failuredetail.h"

#include <QApplication>
#include <QScreen>

#include <chrono>

namespace quenlo2 {

namespace {

const QString kTerminateEvent = u"%COMPANY%.%PRODUCT%.Progress.Terminate.Event"_qs;

// Texts of the language library.
constexpr std::uint32_t kReportCaption = 2101;
constexpr std::uint32_t kAnsweredFormat = 2108;
constexpr std::uint32_t kAnswerOk = 2109;
constexpr std::uint32_t kCompleteCaption = 2119;
constexpr std::uint32_t kCompleteFallback = 2120;
constexpr std::uint32_t kStoppedCaption = 2121;
constexpr std::uint32_t kStoppedText = 2126;
constexpr std::uint32_t kOneWarning = 2122;
constexpr std::uint32_t kWarnings = 2123;
constexpr std::uint32_t kOneChange = 2124;
constexpr std::uint32_t kChanges = 2125;
constexpr std::uint32_t kNothingChanged = 2135;
constexpr std::uint32_t kNamedItemFormat = 2136;

/// The names of the answers 2 to 7 (Cancel, Abort, Retry, Ignore, Yes, No).
constexpr std::array<std::uint32_t, 6> kAnswerNames = {2110, 2111, 2112, 2113, 2114, 2115};

constexpr std::int16_t kIconMask = 0xF0;
constexpr std::int16_t kStopIcon = 0x10;
constexpr std::int16_t kExclamationIcon = 0x30;
constexpr std::int16_t kInformationIcon = 64;
constexpr int kForeground = 0x10000;
constexpr int kTaskModalForeground = 0x12000;
constexpr std::uint16_t kArchiveLogging = 0xF000;

CQuenlo2DlgAutoProxy2* firstSink = nullptr;

/// The one text timer of the process and the sink that owns it.
struct TextTimer
{
    QTimer timer;
    CQuenlo2DlgAutoProxy2* owner = nullptr;
};

TextTimer& textTimer()
{
    static TextTimer* timer = [] {
        auto* made = new TextTimer;
        made->timer.setSingleShot(true);
        return made;
    }();
    return *timer;
}

std::int64_t nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QString text(std::uint32_t id)
{
    return syncdialogs::LoadResourceString(id);
}

/// A counted text: the one-item string for 1, else the other, with the count filled in.
QString countedText(std::uint32_t one, std::uint32_t many, int count)
{
    const QString format = text(count == 1 ? one : many);
    return format.isEmpty() ? QString() : platform::formatMessage(format, count);
}

/// Whether an entry of the type is counted when the run ends: a warning or a change.
bool countsInTheRunsEnd(std::int16_t type)
{
    static constexpr std::int16_t kCounted[] = {kLogWrn, kLogWrnUpd, kLogWrnDev,
                                                kLogAdd, kLogMod,    kLogDel};
    return std::find(std::begin(kCounted), std::end(kCounted), type) != std::end(kCounted);
}

int countOf(logml::CLogObjectPtrArray& log, std::initializer_list<std::int16_t> types)
{
    int count = 0;
    for (int index = 0; index < log.GetSize(); ++index) {
        const logml::CLogObject* entry = log.GetAt(index);
        if (entry && std::find(types.begin(), types.end(), entry->m_nType) != types.end())
            ++count;
    }
    return count;
}

/// A text that says what befell an item, such as an end moved to fit the phone, goes with the
/// item's name, unless it names the item itself or the item has none.
QString namedText(const QString& item, const QString& told)
{
    const QString format = text(kNamedItemFormat);
    if (item.isEmpty() || format.isEmpty() || told.contains(u'"' + item + u'"'))
        return told;
    return platform::formatMessage(format, item, told);
}

/// What a failure entry tells. An engine that names an item of its own puts the item's name below
/// the title's first line, which names the application and the kind of entry.
QString failureText(const logml::CLogObject& entry)
{
    if (entry.m_strText1.isEmpty())
        return entry.m_strTitle;
    const qsizetype lineEnd = entry.m_strTitle.indexOf(u'\n');
    const QString item = lineEnd < 0 ? QString() : entry.m_strTitle.mid(lineEnd + 1).simplified();
    return namedText(item, entry.m_strText1);
}

/// The text of the run's first failure entry that says anything, over what the user can do about
/// it; empty when it has none. Later ones mostly tell what came of the first.
QString firstFailureOf(logml::CLogObjectPtrArray& log)
{
    for (int index = 0; index < log.GetSize(); ++index) {
        const logml::CLogObject* entry = log.GetAt(index);
        if (!entry || entry->m_nType != kLogWrn)
            continue;
        const QString told = failureText(*entry);
        if (told.trimmed().isEmpty())
            continue;
        const QString remedy = syncmodel::remedyOfDetail(entry->m_strText2);
        return remedy.isEmpty() ? told : told + u'\n' + remedy;
    }
    return {};
}

/// What a record or device warning tells: its text, unless that is the record itself. The title
/// then stands for it, which says what the record's side could not do, such as add a contact, and
/// the record's item is named with it as a failure's item is.
QString recordWarningText(const logml::CLogObject& entry)
{
    if (!entry.m_strText1.isEmpty() && !entry.m_strText1.startsWith(u"BEGIN:"_qs))
        return entry.m_strText1;
    // A record warning carries its record's data type second.
    const QString item = entry.m_nType == kLogWrnUpd
                             ? logml::RecordItemName(entry.m_strText1, entry.m_nValue2)
                             : QString();
    return namedText(item.simplified(), entry.m_strTitle);
}

/// The text of the run's first failure entry, else of its first record or device warning: a run
/// that kept an item it could not carry names it.
QString firstWarningOf(logml::CLogObjectPtrArray& log)
{
    if (const QString failure = firstFailureOf(log); !failure.isEmpty())
        return failure;
    for (int index = 0; index < log.GetSize(); ++index) {
        const logml::CLogObject* entry = log.GetAt(index);
        if (entry && (entry->m_nType == kLogWrnUpd || entry->m_nType == kLogWrnDev))
            return recordWarningText(*entry);
    }
    return {};
}

/// The count of a run's warnings over what the first of them tells, so that the window names
/// what did not travel, such as a record that stayed on the phone.
QString warningsText(logml::CLogObjectPtrArray& log, int count)
{
    const QString counted = countedText(kOneWarning, kWarnings, count);
    const QString first = firstWarningOf(log);
    return counted.isEmpty() || first.isEmpty() ? counted : counted + u'\n' + first;
}

} // namespace

CQuenlo2DlgAutoProxy2::CQuenlo2DlgAutoProxy2()
    : m_mainWindow(GetApplicationMainWindow())
{
    if (!firstSink)
        firstSink = this;
    ResetProgressState();
    if (m_mainWindow) {
        m_mainWindow->SetOverallRange(0, m_nRange);
        m_mainWindow->SetProgressPosition(0);
    }
}

CQuenlo2DlgAutoProxy2::~CQuenlo2DlgAutoProxy2()
{
    stopTextTimer();
    closeSimpleDialog();
    if (firstSink == this)
        firstSink = nullptr;
}

CQuenlo2DlgAutoProxy2* CQuenlo2DlgAutoProxy2::FirstSink()
{
    return firstSink;
}

void CQuenlo2DlgAutoProxy2::SetClientSink(platform::ComponentPtr<IProgress3> sink)
{
    m_clientStream = std::move(sink);
}

bool CQuenlo2DlgAutoProxy2::usesMainWindow() const
{
    return m_mainWindow && !(m_nFlags & kProgressNoMainWindow);
}

void CQuenlo2DlgAutoProxy2::ShowText(const QString& shown)
{
    if (m_mainWindow && m_mainWindow->GetDisplayMode() != IProgressWindow::kModeSimple)
        m_mainWindow->SetStatusText(shown);
}

void CQuenlo2DlgAutoProxy2::stopTextTimer()
{
    TextTimer& timer = textTimer();
    if (timer.owner == this) {
        timer.timer.stop();
        QObject::disconnect(&timer.timer, nullptr, nullptr, nullptr);
        timer.owner = nullptr;
    }
}

void CQuenlo2DlgAutoProxy2::showPendingText()
{
    ShowText(m_strPendingText);
    m_nLastTextTime = nowMs();
    stopTextTimer();
}

void CQuenlo2DlgAutoProxy2::attachClientSink()
{
    if (!m_clientStream)
        return;
    m_clientSink = std::make_unique<syncmodel::ISynchProgress3>(GetAbortQueryClock());
    m_clientSink->AttachDispatch(m_clientStream.get(), true);
    m_clientStream = {};
}

std::int32_t CQuenlo2DlgAutoProxy2::Init(std::int16_t flags, const QString& logFile,
                                         std::int16_t mode, const QString& title)
{
    stopTextTimer();
    ResetProgressState();
    m_nFlags = std::uint16_t(flags);
    if (m_mainWindow)
        m_mainWindow->SetDisplayMode(DisplayModeOf(m_nFlags));
    m_bUnattended = m_nFlags & kProgressUnattended;
    m_bLogAnswers = m_bUnattended && (m_nFlags & kProgressLogAnswers);
    if (m_mainWindow) {
        m_mainWindow->SetOverallRange(0, m_nRange);
        m_mainWindow->SetProgressPosition(0);
        m_mainWindow->SetStatusText({});
        m_mainWindow->SetDetailText({});
        m_mainWindow->SetCountText({});
    }
    m_strLogFile = logFile;
    m_strTitle = title;
    m_nLogOptions = GetEnvironmentControl().GetLoggingLevel();
    m_bSignalTerminate = m_nFlags & kProgressSignalTerminate;
    m_log.DeleteAll();
    m_log.RemoveAll();
    m_log.m_bModified = true;
    m_bWarningToldLast = false;
    if (m_nFlags & kProgressNoMainWindow)
        showSimpleDialog();
    else if (m_mainWindow)
        m_mainWindow->ResetProgress();

    attachClientSink();
    if (m_clientSink && m_clientSink->IsAttached()) {
        try {
            m_clientSink->Init(flags, logFile, mode, title);
        } catch (...) {
            m_clientSink.reset();
        }
    }
    return 0;
}

void CQuenlo2DlgAutoProxy2::showSimpleDialog()
{
    closeSimpleDialog();
    m_simpleDialog = std::make_unique<CSimpleDlg>(m_mainWindow ? m_mainWindow->Widget() : nullptr);
    if (!m_simpleDialog->Create()) {
        m_simpleDialog.reset();
        return;
    }
    QDialog* window = m_simpleDialog->window();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect placed = window->frameGeometry();
        placed.moveCenter(screen->availableGeometry().center());
        window->move(placed.topLeft());
    }
    window->show();
    window->raise();
    window->activateWindow();
    m_simpleDialog->SetOwner(this);
}

void CQuenlo2DlgAutoProxy2::closeSimpleDialog()
{
    if (!m_simpleDialog)
        return;
    if (QDialog* window = m_simpleDialog->window())
        window->hide();
    m_simpleDialog.reset();
}

std::int32_t CQuenlo2DlgAutoProxy2::Term()
{
    if (m_nFlags & kProgressNoMainWindow) {
        closeSimpleDialog();
    } else if (m_mainWindow) {
        m_mainWindow->SetOverallRange(0, m_nRange);
        m_mainWindow->SetProgressPosition(0);
    }
    if (m_log.m_bModified) {
        if (m_nLogOptions & kArchiveLogging)
            m_log.SetRotateArchives(true);
        LogEx(kLogFName, 0, 0, 0, FriendlyName(0, 0), {}, {});
        m_log.WriteLog(m_strLogFile, m_strTitle, !(m_nFlags & kProgressNoMainWindow));
        m_log.m_bModified = false;
    }
    if (m_clientSink) {
        try {
            m_clientSink->Term();
        } catch (...) {
        }
        m_clientSink.reset();
    }
    return 1;
}

void CQuenlo2DlgAutoProxy2::Clear(const QString& shown)
{
    SetSynchText(shown);
    SetRange(0, 0);
    SetValue(0);
}

void CQuenlo2DlgAutoProxy2::SetRange(std::int16_t low, std::int16_t high)
{
    if (usesMainWindow() && m_mainWindow->ProgressRange() != std::pair<int, int>(low, high))
        m_mainWindow->SetProgressRange(low, high);
    if (m_clientSink)
        m_clientSink->SetRange(low, high);
}

void CQuenlo2DlgAutoProxy2::SetValue(std::int16_t value)
{
    if (usesMainWindow())
        m_mainWindow->SetProgressValue(value);
    if (m_clientSink)
        m_clientSink->SetValue(value);
}

bool CQuenlo2DlgAutoProxy2::Aborted()
{
    if ((m_nFlags & kProgressNoMainWindow) && m_simpleDialog && m_mainWindow)
        m_mainWindow->SetAbortRequested(m_simpleDialog->IsCancelled());
    if (m_clientSink && m_clientSink->IsAttached() && m_clientSink->Aborted())
        return true;
    if (!m_mainWindow)
        return m_simpleDialog && m_simpleDialog->IsCancelled();
    return m_mainWindow->IsAbortRequested();
}

QString CQuenlo2DlgAutoProxy2::answerName(std::int16_t answer) const
{
    if (answer >= 2 && answer <= 7)
        return text(kAnswerNames[std::size_t(answer - 2)]);
    return text(kAnswerOk);
}

std::int16_t CQuenlo2DlgAutoProxy2::Report(const QString& shown, const QString& heading,
                                           std::int16_t style, bool beep)
{
    const QString caption = text(kReportCaption);
    QString message = heading.isEmpty() ? shown : heading + u"\n\n"_qs + shown;
    if (m_bUnattended) {
        const std::int16_t answer = DefaultAnswer(style);
        const int buttonSet = style & 0xF;
        const bool knownSet = buttonSet >= 1 && buttonSet <= 5;
        if (m_bLogAnswers || !knownSet) {
            if (knownSet)
                message +=
                    u"\n\n"_qs + platform::formatMessage(text(kAnsweredFormat), answerName(answer));
            LogEx(kLogSum, 1, 0, 0, caption, message, {});
        }
        return answer;
    }
    const int icon = style & kIconMask;
    if (icon == kStopIcon || icon == kExclamationIcon)
        logShownWarning(caption, message);
    if (beep)
        QApplication::beep();
    const bool ownerless = Aborted() || !m_mainWindow;
    QWidget* owner = ownerless ? nullptr : m_mainWindow->Widget();
    const int type = style | (ownerless ? kTaskModalForeground : kForeground);
    return std::int16_t(GetEnvironmentControl().ShowMessageBox(owner, message, caption, type));
}

std::int32_t CQuenlo2DlgAutoProxy2::Log(const QString& shown, const QString& title,
                                        std::int16_t level)
{
    LogEx(kLogInf, level, 0, 0, title, shown, {});
    if (m_bUnattended)
        Report(shown, title, kInformationIcon, true);
    return 0;
}

std::int32_t CQuenlo2DlgAutoProxy2::GetParentWnd()
{
    if (!m_mainWindow || (m_nFlags & kProgressNoMainWindow) || !m_mainWindow->Widget())
        return 0;
    return std::int32_t(m_mainWindow->Widget()->winId());
}

std::int32_t CQuenlo2DlgAutoProxy2::SetMaxStages(std::int16_t count)
{
    m_nMaxStages = count;
    return 0;
}

std::int32_t CQuenlo2DlgAutoProxy2::LogEx(std::int16_t type, std::int32_t number1,
                                          std::int32_t number2, std::int32_t number3,
                                          const QString& title, const QString& text1,
                                          const QString& text2)
{
    if (type == kLogWrn)
        m_bWarningToldLast = true;
    else if (countsInTheRunsEnd(type))
        m_bWarningToldLast = false;
    addEntry(type, number1, number2, number3, title, text1, text2);
    return 0;
}

void CQuenlo2DlgAutoProxy2::addEntry(std::int16_t type, std::int32_t number1, std::int32_t number2,
                                     std::int32_t number3, const QString& title,
                                     const QString& text1, const QString& text2)
{
    try {
        AddLogEntry(type, number1, number2, number3, title, text1, text2);
    } catch (const std::bad_alloc&) {
    }
}

/// An engine that logs a failure of its own and then shows it in a box tells one failure: the
/// box's text goes into the log beside the engine's entry, as information, so that the run
/// counts one warning. A box that follows no such entry is a warning of its own.
void CQuenlo2DlgAutoProxy2::logShownWarning(const QString& caption, const QString& message)
{
    addEntry(m_bWarningToldLast ? kLogInf : kLogWrn, 0, 0, 0, caption, message, {});
    m_bWarningToldLast = false;
}

std::int32_t CQuenlo2DlgAutoProxy2::Abort()
{
    if (m_mainWindow)
        m_mainWindow->SetAbortRequested(true);
    if (m_bSignalTerminate)
        GetEnvironmentControl().SetNamedEvent(kTerminateEvent, true);
    if (m_clientSink)
        m_clientSink->Abort();
    return 0;
}

std::pair<QString, QString> CQuenlo2DlgAutoProxy2::CompletionTexts(logml::CLogObjectPtrArray& log)
{
    // A record or device warning names an item that did not travel as it should; the run is
    // not complete without it, however many entries it changed. Repeats of one failure count once.
    const int warnings = log.GetWarningCount() + countOf(log, {kLogWrnUpd, kLogWrnDev});
    const int changes = countOf(log, {kLogAdd, kLogMod, kLogDel});
    QString line;
    if (warnings >= 1)
        line = warningsText(log, warnings);
    else if (changes != 0)
        line = countedText(kOneChange, kChanges, changes);
    else
        line = text(kNothingChanged);
    if (line.isEmpty())
        line = countedText(kChanges, kChanges, changes);
    if (line.isEmpty())
        line = text(kCompleteFallback);
    return {text(kCompleteCaption), line};
}

std::pair<QString, QString> CQuenlo2DlgAutoProxy2::StoppedTexts()
{
    return {text(kStoppedCaption), text(kStoppedText)};
}

std::int32_t CQuenlo2DlgAutoProxy2::ShowComplete()
{
    // Asked before the request is cleared: a run that the user stopped is not complete,
    // whatever its log counts. A run that a failure aborted ends with its warnings.
    const bool stopped = Aborted() && m_mainWindow && m_mainWindow->IsStopChosen();
    if (m_mainWindow) {
        m_mainWindow->HideOverallBar();
        m_mainWindow->SetAbortRequested(false);
    }
    Term2();
    if (m_mainWindow)
        m_mainWindow->SetFirstFailure(firstFailureOf(m_log));
    if (m_nFlags & kProgressNoMainWindow) {
        if (m_log.GetWarningCount() > 0 && !m_log.m_strLastPath.isEmpty())
            m_log.ShowLog();
        return 0;
    }
    const auto [caption, line] = stopped ? StoppedTexts() : CompletionTexts(m_log);
    if (m_mainWindow) {
        m_mainWindow->SetStatusText(caption);
        m_mainWindow->SetDetailText(line);
        m_mainWindow->SetCountText({});
        m_mainWindow->HideOverallBar();
    }
    stopTextTimer();
    ResetProgressState();
    return 0;
}

std::int32_t CQuenlo2DlgAutoProxy2::Term2()
{
    Term();
    return 0;
}

std::int32_t CQuenlo2DlgAutoProxy2::Query(const QString& line1, const QString& line2,
                                          const QString& caption, const QString& option1,
                                          const QString& option2, const QString& option3,
                                          const QString& option4, const QString& option5,
                                          std::int16_t style, bool flag)
{
    CQueryDlg dialog(m_mainWindow ? m_mainWindow->Widget() : nullptr);
    dialog.SetQuery(line1, line2, caption.isEmpty() ? text(kReportCaption) : caption,
                    {option1, option2, option3, option4, option5}, std::uint16_t(style), flag);
    const int result = dialog.DoModal();
    std::int32_t answer = std::int32_t(std::uint32_t(std::max(result, 0)) << 16);
    if (result == syncdialogs::IDOK)
        answer |= (dialog.GetSelectedValue() + 1) & 0xFFFF;
    if (m_mainWindow)
        m_mainWindow->BringToForeground();
    return answer;
}

std::int32_t CQuenlo2DlgAutoProxy2::SetStageText(std::int16_t stage, const QString& shown)
{
    const QString current = m_mainWindow ? m_mainWindow->StatusText() : QString();
    if (shown != current) {
        m_strPendingText = shown;
        TextTimer& timer = textTimer();
        const bool running = timer.timer.isActive();
        if (m_nCurrentStage < m_nMaxStages - 1) {
            const std::int64_t remaining = m_nMinTextInterval - (nowMs() - m_nLastTextTime);
            if (!running && remaining > 0) {
                stopTextTimer();
                timer.owner = this;
                QObject::connect(&timer.timer, &QTimer::timeout, [this] { showPendingText(); });
                timer.timer.start(int(remaining));
            } else if (!running) {
                showPendingText();
            } else if (timer.owner != this) {
                // Another sink's timer runs: this one takes it over.
                QObject::disconnect(&timer.timer, nullptr, nullptr, nullptr);
                timer.owner = this;
                QObject::connect(&timer.timer, &QTimer::timeout, [this] { showPendingText(); });
            }
        } else {
            showPendingText();
        }
    }
    if (m_clientSink)
        m_clientSink->SetStageText(stage, shown);
    return 0;
}

std::int32_t CQuenlo2DlgAutoProxy2::SetStageRange(std::int16_t stage, std::int16_t minimum,
                                                  std::int16_t maximum)
{
    SetStageRangeOf(stage, minimum, maximum);
    if (m_clientSink)
        m_clientSink->SetStageRange(stage, minimum, maximum);
    return 0;
}

std::int32_t CQuenlo2DlgAutoProxy2::SetStageValue(std::int16_t stage, std::int16_t value)
{
    if (StoreStageValue(stage, value) && m_mainWindow)
        m_mainWindow->SetProgressPosition(ComputeOverallPosition());
    if (m_clientSink)
        m_clientSink->SetStageValue(stage, value);
    return 0;
}

std::int32_t CQuenlo2DlgAutoProxy2::SetStageComplete(std::int16_t stage)
{
    const std::optional<int> position = CompleteStage(stage);
    if (position && m_mainWindow)
        m_mainWindow->SetProgressPosition(*position);
    if (m_clientSink)
        m_clientSink->SetStageComplete(stage);
    return 0;
}

std::int32_t CQuenlo2DlgAutoProxy2::SetFriendlyName(std::int16_t side, std::int16_t types,
                                                    const QString& name)
{
    SetFriendlyNames(side, types, name);
    m_log.m_strFileName = name;
    return 0;
}

QString CQuenlo2DlgAutoProxy2::GetFriendlyName(std::int16_t side, std::int16_t type)
{
    return FriendlyName(side, type);
}

} // namespace quenlo2
