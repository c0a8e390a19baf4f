/*
 * Describes the blank bytes at the two ends of a piece of text, as marks to show and as words.
 * blankEndsOf() takes at most kMarkedBytes bytes from each end. marksOf() and wordsOf() both go
 * through unitsOf(), so the two agree on what counts as one line break.
 */
#include "BlankEnds.h"

#include <QCoreApplication>
#include <QStringList>
#include <utility>
#include <vector>

#include "TagTableModel.h"

namespace {
struct Text {
    Q_DECLARE_TR_FUNCTIONS(BlankEnds)
};

// How many bytes are marked at each end, at most.
constexpr std::size_t kMarkedBytes = 8;

// Control bytes, NUL included, count as blank along with the space. Without the cast, bytes from
// 128 up, as in UTF-8 text, would be negative where char is signed and pass as blank.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

enum class Blank { Space, Tab, LineBreak, Control };

// One end of a piece: its blank bytes as far as kMarkedBytes, and whether blanks go on.
struct End {
    // A view into the piece given, so it is valid only as long as that text is.
    std::string_view blanks;
    bool more = false;
};

End startOf(std::string_view piece) {
    std::size_t n = 0;
    while (n < piece.size() && n < kMarkedBytes && isBlank(piece[n])) ++n;
    // Ten spaces give eight in blanks and more set; exactly eight leave it unset.
    return {piece.substr(0, n), n < piece.size() && isBlank(piece[n])};
}

End endOf(std::string_view piece) {
    std::size_t n = 0;
    while (n < piece.size() && n < kMarkedBytes && isBlank(piece[piece.size() - 1 - n])) ++n;
    // n is compared with the size first, as the index would wrap below zero once the whole piece
    // is taken.
    const bool more = n < piece.size() && isBlank(piece[piece.size() - 1 - n]);
    return {piece.substr(piece.size() - n), more};
}

// The blanks one by one, a CR LF as one "\n".
std::vector<unsigned char> unitsOf(std::string_view blanks) {
    std::vector<unsigned char> units;
    for (std::size_t i = 0; i < blanks.size(); ++i) {
        // The CR is skipped and the LF stands for the pair: CR LF CR gives two units. At the last
        // byte substr gives one character, so a CR there stands for itself.
        if (blanks.substr(i, 2) == "\r\n") ++i;
        units.push_back(static_cast<unsigned char>(blanks[i]));
    }
    return units;
}

Blank kindOf(unsigned char unit) {
    if (unit == ' ') return Blank::Space;
    if (unit == '\t') return Blank::Tab;
    if (unit == '\n' || unit == '\r') return Blank::LineBreak;
    return Blank::Control;
}

QString marksOf(std::string_view blanks) {
    QString marks;
    for (const unsigned char unit : unitsOf(blanks)) {
        switch (kindOf(unit)) {
            case Blank::Space:
                marks += QChar(0x00B7);
                break;
            case Blank::Tab:
                marks += QChar(0x2192);
                break;
            case Blank::LineBreak:
                marks += TagTableModel::lineBreakMark();
                break;
            case Blank::Control:
                // Only bytes below 32 get here, so the sum stays among the control pictures: byte
                // 1 gives U+2401.
                marks += QChar(0x2400 + unit);  // the control picture of the byte
                break;
        }
    }
    return marks;
}

QString wordsOf(Blank kind, int count) {
    switch (kind) {
        case Blank::Space:
            return count == 1 ? Text::tr("a space") : Text::tr("%n spaces", nullptr, count);
        case Blank::Tab:
            return count == 1 ? Text::tr("a tab") : Text::tr("%n tabs", nullptr, count);
        case Blank::LineBreak:
            return count == 1 ? Text::tr("a line break")
                              : Text::tr("%n line breaks", nullptr, count);
        case Blank::Control:
            break;
    }
    return count == 1 ? Text::tr("a control character")
                      : Text::tr("%n control characters", nullptr, count);
}

QString wordsOf(const End& end) {
    // Runs of one kind, in order.
    std::vector<std::pair<Blank, int>> runs;
    for (const unsigned char unit : unitsOf(end.blanks)) {
        // Only neighbours of one kind are joined: two spaces, a tab and a space make three runs,
        // not two.
        if (!runs.empty() && runs.back().first == kindOf(unit))
            ++runs.back().second;
        else
            runs.emplace_back(kindOf(unit), 1);
    }
    QStringList words;
    for (const auto& [kind, count] : runs) words << wordsOf(kind, count);
    const QString joined = words.join(QStringLiteral(", "));
    return end.more ? Text::tr("%1 and more").arg(joined) : joined;
}
}  // namespace

BlankEnds blankEndsOf(std::string_view piece) {
    // The end is sought only in what the start leaves, so no byte is marked twice: a lone space
    // counts as leading only.
    const End start = startOf(piece);
    // A piece of blanks only is all start.
    const End end = endOf(piece.substr(start.blanks.size()));
    BlankEnds ends;
    // The ellipsis stands on the inner side of the marks, where the blanks left out are.
    ends.leadingMarks = marksOf(start.blanks) + (start.more ? QString(QChar(0x2026)) : QString());
    ends.trailingMarks = (end.more ? QString(QChar(0x2026)) : QString()) + marksOf(end.blanks);
    if (!start.blanks.empty() && !end.blanks.empty())
        ends.description =
            Text::tr("Begins with %1; ends with %2").arg(wordsOf(start), wordsOf(end));
    else if (!start.blanks.empty())
        ends.description = Text::tr("Begins with %1").arg(wordsOf(start));
    else if (!end.blanks.empty())
        ends.description = Text::tr("Ends with %1").arg(wordsOf(end));
    return ends;
}
