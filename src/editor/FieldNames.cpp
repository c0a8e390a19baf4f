/*
 * Supplies what the editor knows about field names: the list to complete from, the inline
 * completion, and the check of entries before a patch is written. The completions merge the usual
 * names with those in the tags, and their sort order decides which one fieldNameSuggestion() finds
 * first. On the checking side, entryProblem() explains what is wrong with one entry, and
 * entryProblemsWarning() joins such explanations into a single question.
 */
#include "FieldNames.h"

#include <QCoreApplication>
#include <QSet>
#include <algorithm>

#include "SeparatorSplit.h"
#include "TagText.h"

namespace {
constexpr int kRowsShown = 3;

// Gives this file's texts their translation context.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(FieldNames)
};

// A field name holds characters 0x20 to 0x7D, "=" excepted (it ends the name).
bool isNameByte(unsigned char byte) { return byte >= 0x20 && byte <= 0x7D; }

// The character at the start of text, as the table shows it, for a sentence.
QString shownCharacter(std::string_view text, TagEncoding encoding) {
    // Four bytes hold the longest UTF-8 sequence. The slice may take in further characters, but
    // only the first one decoded is used.
    const std::size_t length = encoding == TagEncoding::Utf8 ? 4 : 1;
    const QString decoded = decodeTagText(text.substr(0, length), encoding);
    // Going through UCS-4 keeps a character above U+FFFF whole, where a QString holds it as two
    // units. Should nothing be decoded, the value is 0.
    const char32_t character = decoded.toUcs4().value(0);
    // Control characters would be invisible or break the sentence, so they are named by code: a
    // byte 0x1B gives "001b", shown as U+001B.
    if (character < 0x20 || (character >= 0x7F && character <= 0x9F)) {
        const QString code =
            QStringLiteral("%1").arg(static_cast<uint>(character), 4, 16, QLatin1Char('0'));
        return Text::tr("the control character U+%1").arg(code.toUpper());
    }
    return QStringLiteral("\"%1\"").arg(QString::fromUcs4(&character, 1));
}
}  // namespace

const QStringList& usualFieldNames() {
    // Built on the first call and kept, so the reference stays valid. A name added here must not
    // be in the list already: fieldNameCompletions() copies it whole and checks only the names
    // from the tags for repeats.
    static const QStringList names{
        // Proposed by the Vorbis I comment format (xiph.org).
        QStringLiteral("TITLE"), QStringLiteral("VERSION"), QStringLiteral("ALBUM"),
        QStringLiteral("TRACKNUMBER"), QStringLiteral("ARTIST"), QStringLiteral("PERFORMER"),
        QStringLiteral("COPYRIGHT"), QStringLiteral("LICENSE"), QStringLiteral("ORGANIZATION"),
        QStringLiteral("DESCRIPTION"), QStringLiteral("GENRE"), QStringLiteral("DATE"),
        QStringLiteral("LOCATION"), QStringLiteral("CONTACT"), QStringLiteral("ISRC"),
        // In common use.
        QStringLiteral("TRACKTOTAL"), QStringLiteral("DISCNUMBER"), QStringLiteral("DISCTOTAL"),
        QStringLiteral("TOTALTRACKS"), QStringLiteral("TOTALDISCS"), QStringLiteral("ALBUMARTIST"),
        QStringLiteral("COMMENT"), QStringLiteral("COMPOSER"), QStringLiteral("CONDUCTOR"),
        QStringLiteral("LYRICIST"), QStringLiteral("ARRANGER"), QStringLiteral("PRODUCER"),
        QStringLiteral("ENGINEER"), QStringLiteral("MIXER"), QStringLiteral("REMIXER"),
        QStringLiteral("LYRICS"), QStringLiteral("SUBTITLE"), QStringLiteral("DISCSUBTITLE"),
        QStringLiteral("GROUPING"), QStringLiteral("COMPILATION"), QStringLiteral("LABEL"),
        QStringLiteral("CATALOGNUMBER"), QStringLiteral("BARCODE"), QStringLiteral("MEDIA"),
        QStringLiteral("ORIGINALDATE"), QStringLiteral("RELEASECOUNTRY"),
        QStringLiteral("LANGUAGE"), QStringLiteral("MOOD"), QStringLiteral("BPM"),
        QStringLiteral("WEBSITE"), QStringLiteral("ARTISTSORT"), QStringLiteral("ALBUMSORT"),
        QStringLiteral("ALBUMARTISTSORT"), QStringLiteral("TITLESORT"),
        QStringLiteral("COMPOSERSORT"), QStringLiteral("ENCODER"), QStringLiteral("ENCODED-BY"),
        QStringLiteral("ENCODER_OPTIONS"),
        // ReplayGain, and Opus's R128 gains.
        QStringLiteral("REPLAYGAIN_TRACK_GAIN"), QStringLiteral("REPLAYGAIN_TRACK_PEAK"),
        QStringLiteral("REPLAYGAIN_ALBUM_GAIN"), QStringLiteral("REPLAYGAIN_ALBUM_PEAK"),
        QStringLiteral("REPLAYGAIN_REFERENCE_LOUDNESS"), QStringLiteral("R128_TRACK_GAIN"),
        QStringLiteral("R128_ALBUM_GAIN"),
        // Cover art.
        QStringLiteral("METADATA_BLOCK_PICTURE"),
        // MusicBrainz identifiers.
        QStringLiteral("MUSICBRAINZ_TRACKID"), QStringLiteral("MUSICBRAINZ_RELEASETRACKID"),
        QStringLiteral("MUSICBRAINZ_ALBUMID"), QStringLiteral("MUSICBRAINZ_ARTISTID"),
        QStringLiteral("MUSICBRAINZ_ALBUMARTISTID"), QStringLiteral("MUSICBRAINZ_RELEASEGROUPID"),
        QStringLiteral("MUSICBRAINZ_WORKID"), QStringLiteral("ACOUSTID_ID")};
    return names;
}

QStringList fieldNameCompletions(std::span<const std::string_view> tags) {
    QSet<QString> seen(usualFieldNames().cbegin(), usualFieldNames().cend());
    QStringList names = usualFieldNames();
    for (const std::string_view entry : tags) {
        // An entry without "=" has no name; it would offer its whole text.
        const std::optional<EntryHalves> halves = splitEntry(entry);
        if (!halves) continue;
        const std::string name = trim(halves->name);
        if (name.empty()) continue;
        // The encoding is judged from the whole entry, not the name alone, since the value may be
        // what makes it Latin-1.
        const QString text = decodeTagText(name, tagEncodingOf(entry));
        // The comparison is exact, so "Title" from a tag is added beside the usual "TITLE".
        if (seen.contains(text)) continue;
        seen.insert(text);
        names << text;
    }
    // Names equal but for case fall back to the exact comparison, which gives them a fixed order:
    // "TITLE" comes before "Title", as capitals have the lower codes.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = QString::compare(a, b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return names;
}

// The order of the checks matters: a name with a byte above 0x7D is reported as a bad name even
// when the entry is not UTF-8 either, so the Latin-1 message is left for entries whose name is
// fine.
QString entryProblem(std::string_view entry) {
    if (entry.empty()) return Text::tr("the entry is empty");
    const std::optional<EntryHalves> halves = splitEntry(entry);
    if (!halves) return Text::tr("no \"=\" between name and value");
    const std::string_view name = halves->name;
    if (name.empty()) return Text::tr("the name is empty");
    const TagEncoding encoding = tagEncodingOf(entry);
    const auto bad = std::find_if(name.begin(), name.end(), [](char c) {
        return !isNameByte(static_cast<unsigned char>(c));
    });
    // All bytes before the first bad one are ASCII, so in valid UTF-8 it starts a character and
    // can be decoded from there. In "TIT~LE=x" the "~", 0x7E, is the one named.
    if (bad != name.end()) {
        return Text::tr("the name holds %1, which a field name may not")
            .arg(shownCharacter(name.substr(static_cast<std::size_t>(bad - name.begin())),
                                encoding));
    }
    if (encoding == TagEncoding::Latin1) return Text::tr("not valid UTF-8; shown as Latin-1");
    return {};
}

QString entryProblemsWarning(const QList<RowProblem>& problems) {
    const auto count = problems.size();
    if (count == 0) return {};
    QStringList rows;
    // first() must not be asked for more than the list holds, hence the minimum. Five problems
    // give three rows and "…", while the count in the question is still 5.
    for (const RowProblem& problem : problems.first(std::min<qsizetype>(count, kRowsShown)))
        rows << Text::tr("row %1: %2").arg(problem.row + 1).arg(problem.problem);
    if (count > kRowsShown) rows << QString(QChar(0x2026));
    const QString list = rows.join(QStringLiteral("; "));
    // Without a translation loaded, %n only puts in the number and picks no plural form, so a
    // single entry has its own sentence.
    if (count == 1) {
        return Text::tr("1 entry is not a valid Vorbis comment (%1). Write the patch anyway?")
            .arg(list);
    }
    return Text::tr("%n entries are not valid Vorbis comments (%1). Write the patch anyway?",
                    nullptr, static_cast<int>(count))
        .arg(list);
}

QString fieldNameSuggestion(const QStringList& names, const QString& typed) {
    // Every name begins with an empty text, so without this the first name would be offered before
    // anything is typed.
    if (typed.isEmpty()) return {};
    const auto first = std::find_if(names.cbegin(), names.cend(), [&typed](const QString& name) {
        return name.startsWith(typed, Qt::CaseInsensitive);
    });
    // With the sorted completions, "ti" finds "TITLE" and gets "TLE". Typing "title" whole leaves
    // an empty rest, and the search does not go on to "TITLESORT".
    return first == names.cend() ? QString() : first->mid(typed.size());
}
