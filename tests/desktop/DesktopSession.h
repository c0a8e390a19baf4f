#pragma once

#include <QByteArray>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

// The real velmora on the X server named by DISPLAY, driven as a user drives it: key
// events through the XTEST extension (xdotool), delivered by the server to whichever
// window the window manager has focused.
class DesktopSession {
public:
    ~DesktopSession();

    // Starts velmora with arguments in folder, with the NAME=value settings of
    // environment added to its environment, and waits until its main window is the
    // active window; run by launcher where one is given (a sandbox's command, velmora's
    // path and arguments after it). Empty on success, otherwise why not.
    QString start(const QString& folder, const QStringList& arguments,
                  const QStringList& environment = {}, const QStringList& launcher = {});

    // Plays a script, each step one of:
    //   "type:TEXT"   types TEXT, character by character;
    //   "wait:TITLE"  waits until the active window's title holds TITLE;
    //   "gone:TITLE"  waits until the active window's title no longer holds TITLE;
    //   "doubleclick:X,Y" double-clicks the left button at that fraction of the active
    //                 window's width and height (0.5,0.5 its middle);
    //   "answer:KEYS" waits for a question box (a window titled "Velmora" exactly, other
    //                 than the one answered last) and presses KEYS in it;
    //   otherwise     xdotool key names separated by spaces ("Down ctrl+s Return").
    // Empty on success, otherwise which step failed and why.
    QString play(const QStringList& steps);

    // The active window's title, or empty.
    static QString activeTitle();
    // The active window's place and size on the screen, its frame not included.
    static QRect activeGeometry();
    // Waits until file exists, as a patch appears: written beside and renamed in.
    static bool waitForFile(const QString& path);
    // Ends velmora, by force if it does not go.
    void stop();

private:
    static QString xdotool(const QStringList& arguments);
    static bool waitForTitle(const QString& title, bool present);
    static void pressKeys(const QString& keys);
    bool waitForQuestion();

    QProcess velmora_;
    QString answered_;
};
