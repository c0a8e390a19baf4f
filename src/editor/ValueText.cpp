#include "ValueText.h"

#include <QStringView>
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ListComparison.h"

namespace {
enum class LineBreak : std::uint8_t { Lf, CrLf, Cr };

QStringView textOf(LineBreak lineBreak) {
    switch (lineBreak) {
        case LineBreak::CrLf:
            return u"\r\n";
        case LineBreak::Cr:
            return u"\r";
        case LineBreak::Lf:
            break;
    }
    return u"\n";
}

// The line breaks of text in order; CR LF is one break.
std::vector<LineBreak> lineBreaksOf(const QString& text) {
    std::vector<LineBreak> breaks;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n') {
            breaks.push_back(LineBreak::Lf);
        } else if (text[i] == u'\r') {
            const bool crLf = i + 1 < text.size() && text[i + 1] == u'\n';
            breaks.push_back(crLf ? LineBreak::CrLf : LineBreak::Cr);
            if (crLf) ++i;
        }
    }
    return breaks;
}

LineBreak mostCommon(const std::vector<LineBreak>& breaks) {
    std::array<std::size_t, 3> counts{};
    for (LineBreak lineBreak : breaks) ++counts[static_cast<std::size_t>(lineBreak)];
    LineBreak common = LineBreak::Lf;
    std::size_t most = 0;
    for (LineBreak lineBreak : breaks) {  // in order, so the first wins a tie
        const std::size_t count = counts[static_cast<std::size_t>(lineBreak)];
        if (count > most) {
            most = count;
            common = lineBreak;
        }
    }
    return common;
}

// For each position of the editor's text of value (and its end), the index in value of
// the character shown there; a CR LF is one character of the editor's.
std::vector<qsizetype> valueIndexes(const QString& value) {
    std::vector<qsizetype> indexes;
    indexes.reserve(static_cast<std::size_t>(value.size()) + 1);
    for (qsizetype index = 0; index < value.size();) {
        indexes.push_back(index);
        const bool crLf =
            value[index] == u'\r' && index + 1 < value.size() && value[index + 1] == u'\n';
        index += crLf ? 2 : 1;
    }
    indexes.push_back(value.size());
    return indexes;
}

// Where each line of text begins, a line holding its "\n"; and text's end.
std::vector<qsizetype> lineStarts(const QString& text) {
    std::vector<qsizetype> starts{0};
    for (qsizetype at = text.indexOf(u'\n'); at >= 0; at = text.indexOf(u'\n', at + 1))
        starts.push_back(at + 1);
    if (starts.back() != text.size()) starts.push_back(text.size());
    return starts;
}

// The lines of text, each its "\n" included, as bytes to compare.
std::vector<std::string> linesOf(const QString& text, const std::vector<qsizetype>& starts) {
    std::vector<std::string> lines;
    lines.reserve(starts.size());
    for (std::size_t line = 0; line + 1 < starts.size(); ++line)
        lines.push_back(QStringView(text)
                            .sliced(starts[line], starts[line + 1] - starts[line])
                            .toUtf8()
                            .toStdString());
    return lines;
}

// Builds the value from the editor's text, a stretch at a time: stretches the user left
// alone come from the original, each with its own line breaks; what was typed comes
// from the edited text, each "\n" in it as the original's most common line break.
class ValueBuilder {
public:
    ValueBuilder(const QString& original, const QString& shown, const QString& edited)
        : original_(original),
          shown_(shown),
          edited_(edited),
          indexes_(valueIndexes(original)),
          common_(textOf(mostCommon(lineBreaksOf(original)))) {
        value_.reserve(original.size() + edited.size() - shown.size());
    }

    // The shown text [from, to) left alone.
    void keep(qsizetype from, qsizetype to) {
        const qsizetype begin = indexes_[static_cast<std::size_t>(from)];
        value_.append(
            QStringView(original_).sliced(begin, indexes_[static_cast<std::size_t>(to)] - begin));
    }
    // The shown text [shownFrom, shownTo) edited into [editedFrom, editedTo) of the edited
    // text: what the two have in common at either end is left alone.
    void edit(qsizetype shownFrom, qsizetype shownTo, qsizetype editedFrom, qsizetype editedTo) {
        qsizetype head = 0;
        while (shownFrom + head < shownTo && editedFrom + head < editedTo &&
               shown_[shownFrom + head] == edited_[editedFrom + head])
            ++head;
        qsizetype tail = 0;
        while (shownTo - tail > shownFrom + head && editedTo - tail > editedFrom + head &&
               shown_[shownTo - 1 - tail] == edited_[editedTo - 1 - tail])
            ++tail;
        keep(shownFrom, shownFrom + head);
        for (const QChar c :
             QStringView(edited_).sliced(editedFrom + head, editedTo - tail - editedFrom - head)) {
            if (c == u'\n')
                value_.append(common_);
            else
                value_.append(c);
        }
        keep(shownTo - tail, shownTo);
    }
    QString take() { return std::move(value_); }

private:
    const QString& original_;
    const QString& shown_;
    const QString& edited_;
    std::vector<qsizetype> indexes_;
    QStringView common_;
    QString value_;
};
}  // namespace

QString editorTextOf(const QString& value) {
    QString text = value;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString valueTextFromEditor(const QString& original, const QString& shown, const QString& edited) {
    if (edited == shown) return original;
    // The lines the user left alone are found first, so that each edited stretch between
    // them is mapped back on its own, and every line break outside them keeps its kind.
    const std::vector<qsizetype> shownStarts = lineStarts(shown);
    const std::vector<qsizetype> editedStarts = lineStarts(edited);
    const std::vector<std::string> shownLines = linesOf(shown, shownStarts);
    const std::vector<std::string> editedLines = linesOf(edited, editedStarts);
    const std::vector<std::string_view> shownViews(shownLines.begin(), shownLines.end());
    const std::vector<std::string_view> editedViews(editedLines.begin(), editedLines.end());
    ValueBuilder value(original, shown, edited);
    qsizetype shownAt = 0;
    qsizetype editedAt = 0;
    for (const ListComparison::Row& row : compareLists(shownViews, editedViews).rows) {
        if (row.kind != ListComparison::Kind::Same) continue;
        const auto before = static_cast<std::size_t>(row.before);
        const auto after = static_cast<std::size_t>(row.after);
        value.edit(shownAt, shownStarts[before], editedAt, editedStarts[after]);
        value.keep(shownStarts[before], shownStarts[before + 1]);
        shownAt = shownStarts[before + 1];
        editedAt = editedStarts[after + 1];
    }
    value.edit(shownAt, shown.size(), editedAt, edited.size());
    return value.take();
}
