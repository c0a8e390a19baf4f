#pragma once

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QStringList>
#include <string>

#include "DesktopSession.h"
#include "JournalFolder.h"
#include "JournalFormat.h"
#include "TagList.h"

// What the desktop tests of the journal share: the journals in a state folder, a patch's
// bytes, and writing a patch through the real save dialog.
namespace journalsteps {

// A step that waits for the main window to be the active window again.
inline QString mainWindowStep() { return QStringLiteral("wait:\u2014 Velmora"); }

inline QByteArray patchOf(const TagList& entries) {
    QByteArray patch;
    for (const std::string& entry : entries) patch += QByteArray::fromStdString(entry) + "\r\n";
    return patch;
}

inline QString journalFolderIn(const QString& stateHome) {
    return stateHome + QStringLiteral("/velmora/journals");
}

inline QStringList journalsIn(const QString& stateHome) {
    return QDir(journalFolderIn(stateHome)).entryList({QStringLiteral("*.journal")}, QDir::Files);
}

// The one journal in the state folder, read as velmora reads it; damaged when there is
// not exactly one.
inline JournalDecode onlyJournalIn(const QString& stateHome) {
    const QStringList journals = journalsIn(stateHome);
    if (journals.size() != 1) {
        JournalDecode none;
        none.problem = JournalDecode::Problem::Damaged;
        none.detail = std::to_string(journals.size()) + " journals";
        return none;
    }
    return JournalFolder::read(journalFolderIn(stateHome) + QLatin1Char('/') + journals.front());
}

// Writes the patch through the save dialog, its proposed name taken as it is; answers
// with keys the questions asked before (entries with line breaks, say).
inline QString writePatch(DesktopSession& velmora, const QStringList& answers = {}) {
    QStringList steps{mainWindowStep(), QStringLiteral("ctrl+s")};
    for (const QString& keys : answers) steps << QStringLiteral("answer:") + keys;
    steps << QStringLiteral("wait:Save") << QStringLiteral("Return");
    return velmora.play(steps);
}

// Runs what follows it as pid 2 of a new pid namespace, a shell its pid 1; killing the
// launcher kills them all. Empty, with why, where namespaces cannot be made.
inline QStringList pidNamespaceLauncher(QString& why) {
    const QStringList launcher{
        QStringLiteral("unshare"),      QStringLiteral("--pid"),
        QStringLiteral("--fork"),       QStringLiteral("--mount-proc"),
        QStringLiteral("--kill-child"), QStringLiteral("/bin/sh"),
        QStringLiteral("-c"),           QStringLiteral("\"$0\" \"$@\" & wait")};
    QProcess probe;
    probe.start(launcher.first(), launcher.mid(1) + QStringList{QStringLiteral("true")});
    if (probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit &&
        probe.exitCode() == 0)
        return launcher;
    why = QStringLiteral("no pid namespace can be made here: ") +
          QString::fromLocal8Bit(probe.readAllStandardError()).trimmed();
    return {};
}

}  // namespace journalsteps
