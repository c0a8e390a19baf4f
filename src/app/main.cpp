// velmora: the windowed tag editor.
#include <QApplication>
#include <QDateTime>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "Icons.h"
#include "JournalFolder.h"
#include "JournalListing.h"
#include "Startup.h"
#include "Translations.h"

namespace {
constexpr const char* kUsage =
    "Usage: velmora [--import-tag-from FILE] [--sound-id ID]\n"
    "       velmora FILE\n"
    "       velmora --list-journals [-0]\n"
    "Edits the Vorbis comments of an Ogg (.ogg, .oga, .opus, .spx) or FLAC (.flac) file and\n"
    "writes them as a patch (NAME.tag.txt, one entry a line, CR LF); never writes to a sound\n"
    "file.\n"
    "  FILE                    alone: load FILE's tags at start\n"
    "  --import-tag-from FILE  load FILE's tags at start\n"
    "  --sound-id ID           propose ID.tag.txt as the patch's name\n"
    "  --list-journals         print SOUND-ID<TAB>PATH for each journal of unsaved\n"
    "                          changes a window left, and exit\n"
    "  -0                      with --list-journals: print SOUND-ID<NUL>PATH<NUL>\n"
    "  --help                  print this and exit\n"
    "  --version               print the version and exit\n";

// The journals a calling program may tell its user about, as lines or, with -0, as
// NUL-separated records. One that cannot be read is named on standard error and does not
// change the exit status; a folder that is there but cannot be read gives 1.
int printJournals(bool nulSeparated) {
    const JournalListing listing =
        listJournals(JournalFolder(JournalFolder::standardPath()), QDateTime::currentDateTime());
    if (listing.failure) {
        std::fprintf(stderr, "velmora: %s\n", listing.failure->c_str());
        return 1;
    }
    for (const std::string& problem : listing.problems)
        std::fprintf(stderr, "velmora: %s\n", problem.c_str());
    const std::string records = nulSeparated ? listing.nulSeparated() : listing.lines();
    const bool printed = std::fwrite(records.data(), 1, records.size(), stdout) == records.size();
    return printed && std::fflush(stdout) == 0 ? 0 : 1;
}

// --help, --version or --list-journals as the only argument, or --list-journals with -0
// in either order; every other command line is the editor's.
int printInformation(const std::vector<std::string>& arguments) {
    if (arguments.size() == 3) {
        const bool listing = (arguments[1] == "--list-journals" && arguments[2] == "-0") ||
                             (arguments[1] == "-0" && arguments[2] == "--list-journals");
        return listing ? printJournals(true) : -1;
    }
    if (arguments.size() != 2) return -1;
    if (arguments[1] == "--help") return std::fputs(kUsage, stdout) < 0 ? 1 : 0;
    if (arguments[1] == "--version")
        return std::printf("velmora %s\n", VELMORA_VERSION) < 0 ? 1 : 0;
    if (arguments[1] == "--list-journals") return printJournals(false);
    return -1;
}
}  // namespace

int main(int argc, char* argv[]) {
    // A patch written past the file-size limit must fail with an error, not end the
    // program with the edits unsaved.
    std::signal(SIGXFSZ, SIG_IGN);
    // The command line is the caller's, byte for byte and every argument of it: Qt sees
    // only the program's name, so it neither re-encodes an argument nor takes one that
    // looks like its own option (-session, -style, ...). Qt's settings come from the
    // environment (QT_QPA_PLATFORM, QT_STYLE_OVERRIDE).
    const std::vector<std::string> arguments(argv, argv + argc);
    if (const int printed = printInformation(arguments); printed >= 0) return printed;
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    // The name's one source: window and message box titles read it back.
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setWindowIcon(appIcon());
    installTranslations(QLocale::system());
    EditorWindows windows;
    windows.mainWindow().keepJournals(JournalFolder::standardPath());
    if (!startEditor(windows, arguments)) return 1;
    return QApplication::exec();
}
