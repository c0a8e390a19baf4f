/*
 * Runs the program under test as a child process and drives its windows through xdotool calls,
 * each a short-lived process of its own. A session begins with start, which sets the environment
 * and waits for a window, goes on with play, which turns text steps into keys, clicks or waits,
 * and ends with stop. Waits poll window titles or the file system until a deadline. Failures come
 * back as text, an empty string meaning success.
 */
#include "DesktopSession.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QHash>
#include <QProcessEnvironment>
#include <QThread>

namespace {
// A busy machine may take long to start a program or show a dialog; a fault shows as a
// wrong patch, not as a wait, so the limits are generous.
constexpr int kStartMs = 30000;
constexpr int kWaitMs = 15000;
constexpr int kPollMs = 25;
constexpr int kSettleMs = 500;
// Between two keys, as a fast typist: long enough for the server to deliver each alone.
constexpr int kKeyDelayMs = 15;
}  // namespace

DesktopSession::~DesktopSession() { stop(); }

QString DesktopSession::xdotool(const QStringList& arguments) {
    QProcess run;
    run.start(QStringLiteral("xdotool"), arguments);
    // Empty stands for a timeout, a tool that could not start and no output alike, so a failed
    // query reads as an empty title or id.
    if (!run.waitForFinished(kWaitMs)) return {};
    return QString::fromUtf8(run.readAllStandardOutput()).trimmed();
}

QString DesktopSession::activeTitle() {
    return xdotool({QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")});
}

bool DesktopSession::waitForTitle(const QString& title, bool present) {
    const QDeadlineTimer deadline(kWaitMs);
    while (!deadline.hasExpired()) {
        // One loop serves both directions: with present false it returns as soon as the title
        // lacks the text, as an empty title does too.
        if (activeTitle().contains(title) == present) return true;
        QThread::msleep(kPollMs);
    }
    return false;
}

bool DesktopSession::waitForFile(const QString& path) {
    const QDeadlineTimer deadline(kWaitMs);
    while (!deadline.hasExpired()) {
        if (QFileInfo::exists(path)) return true;
        QThread::msleep(kPollMs);
    }
    return false;
}

void DesktopSession::pressKeys(const QString& keys) {
    xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"),
                        QString::number(kKeyDelayMs)} +
            keys.split(QLatin1Char(' '), Qt::SkipEmptyParts));
}

bool DesktopSession::waitForQuestion() {
    const QDeadlineTimer deadline(kWaitMs);
    while (!deadline.hasExpired()) {
        const QString window = xdotool({QStringLiteral("getactivewindow")});
        // The title must match exactly, as the main window's title also contains this word. The id
        // keeps a box just answered, and perhaps still closing, from being taken for the next
        // question.
        if (activeTitle() == QLatin1String("Velmora") && window != answered_) {
            answered_ = window;
            return true;
        }
        QThread::msleep(kPollMs);
    }
    return false;
}

QRect DesktopSession::activeGeometry() {
    // "X=12", "Y=34", "WIDTH=...", "HEIGHT=..." and the screen's number, a line each.
    QHash<QString, int> values;
    const QString shell = xdotool({QStringLiteral("getactivewindow"),
                                   QStringLiteral("getwindowgeometry"), QStringLiteral("--shell")});
    for (const QString& line : shell.split(QLatin1Char('\n'))) {
        const qsizetype at = line.indexOf(QLatin1Char('='));
        // A failed query leaves the table empty; each missing name then reads as 0, giving an
        // empty rectangle at 0,0.
        if (at > 0) values.insert(line.left(at), line.mid(at + 1).toInt());
    }
    return {values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
            values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT"))};
}

QString DesktopSession::start(const QString& folder, const QStringList& arguments,
                              const QStringList& settings, const QStringList& launcher) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // English texts, whatever the machine's language, and no desktop theme's dialogs.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
    // Applied last, so a caller's setting overrides those above. Only the first = splits: A=b=c
    // sets A to b=c.
    for (const QString& setting : settings)
        environment.insert(setting.section(QLatin1Char('='), 0, 0),
                           setting.section(QLatin1Char('='), 1));
    velmora_.setProcessEnvironment(environment);
    velmora_.setWorkingDirectory(folder);
    velmora_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString program = qEnvironmentVariableIsSet("VELMORA_TESTED_BIN")
                                ? qEnvironmentVariable("VELMORA_TESTED_BIN")
                                : QStringLiteral(VELMORA_BIN);
    // With a launcher, velmora_ is the launcher's process: its start is waited for, and its end is
    // what state() and stop() see.
    if (launcher.isEmpty())
        velmora_.start(program, arguments);
    else
        velmora_.start(launcher.first(), launcher.mid(1) + QStringList{program} + arguments);
    if (!velmora_.waitForStarted(kStartMs)) return QStringLiteral("velmora did not start");
    const QDeadlineTimer deadline(kStartMs);
    while (!deadline.hasExpired()) {
        // A substring is enough here, so a question box shown at startup counts as well as the
        // main window.
        if (activeTitle().contains(QStringLiteral("Velmora"))) {
            // The window manager marks the window active before the program has taken
            // the focus it gives; on a busy machine the first keys could still miss it.
            QThread::msleep(kSettleMs);
            return {};
        }
        if (velmora_.state() == QProcess::NotRunning) return QStringLiteral("velmora ended");
        QThread::msleep(kPollMs);
    }
    return QStringLiteral("velmora's window never became active (active: \"%1\")")
        .arg(activeTitle());
}

QString DesktopSession::play(const QStringList& steps) {
    for (const QString& step : steps) {
        bool done = true;
        if (step.startsWith(QStringLiteral("type:"))) {
            xdotool({QStringLiteral("type"), QStringLiteral("--delay"),
                     QString::number(kKeyDelayMs), QStringLiteral("--"), step.mid(5)});
        } else if (step.startsWith(QStringLiteral("wait:"))) {
            done = waitForTitle(step.mid(5), true);
        } else if (step.startsWith(QStringLiteral("gone:"))) {
            done = waitForTitle(step.mid(5), false);
        } else if (step.startsWith(QStringLiteral("doubleclick:"))) {
            const QStringList at = step.mid(12).split(QLatin1Char(','));
            const QRect window = activeGeometry();
            // %1 is xdotool's name for the window getactivewindow found, so the offsets are
            // relative to it: 0.5,0.35 in a 400 by 200 window clicks at 200,70.
            xdotool({QStringLiteral("getactivewindow"), QStringLiteral("mousemove"),
                     QStringLiteral("--window"), QStringLiteral("%1"),
                     QString::number(qRound(window.width() * at.value(0).toDouble())),
                     QString::number(qRound(window.height() * at.value(1).toDouble())),
                     QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                     QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
        } else if (step.startsWith(QStringLiteral("answer:"))) {
            // The box counts as answered even if the keys leave it open, as answer:shift does;
            // further keys for it must be plain steps, since a second answer: waits for another
            // window.
            done = waitForQuestion();
            if (done) pressKeys(step.mid(7));
        } else {
            pressKeys(step);
        }
        if (!done)
            return QStringLiteral("step \"%1\" timed out; active window: \"%2\"")
                .arg(step, activeTitle());
        if (velmora_.state() == QProcess::NotRunning)
            return QStringLiteral("velmora ended at step \"%1\"").arg(step);
    }
    return {};
}

// Kills at once, with SIGKILL on Unix, so the program cannot save anything first; the journal
// tests rely on that. Waiting for the end keeps a following session from overlapping this one.
void DesktopSession::stop() {
    if (velmora_.state() == QProcess::NotRunning) return;
    velmora_.kill();
    velmora_.waitForFinished(kWaitMs);
}
