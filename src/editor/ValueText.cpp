#include "ValueText.h"

#include <QStringView>
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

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

// The index in value of the character that editor text of it shows at position; a CR LF
// is one character of the editor's.
qsizetype valueIndexOf(const QString& value, qsizetype position) {
    qsizetype index = 0;
    for (qsizetype shown = 0; shown < position && index < value.size(); ++shown) {
        const bool crLf =
            value[index] == u'\r' && index + 1 < value.size() && value[index + 1] == u'\n';
        index += crLf ? 2 : 1;
    }
    return index;
}
}  // namespace

QString editorTextOf(const QString& value) {
    QString text = value;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString valueTextFromEditor(const QString& original, const QString& shown, const QString& edited) {
    if (edited == shown) return original;
    const qsizetype shortest = std::min(shown.size(), edited.size());
    qsizetype head = 0;
    while (head < shortest && shown[head] == edited[head]) ++head;
    qsizetype tail = 0;
    while (tail < shortest - head &&
           shown[shown.size() - 1 - tail] == edited[edited.size() - 1 - tail])
        ++tail;
    const qsizetype from = valueIndexOf(original, head);
    const qsizetype to = valueIndexOf(original, shown.size() - tail);
    const QStringView typed = QStringView(edited).sliced(head, edited.size() - tail - head);
    const QStringView common = textOf(mostCommon(lineBreaksOf(original)));
    QString value;
    value.reserve(original.size() - (to - from) + typed.size() * common.size());
    value.append(QStringView(original).first(from));
    for (const QChar c : typed) {
        if (c == u'\n')
            value.append(common);
        else
            value.append(c);
    }
    value.append(QStringView(original).sliced(to));
    return value;
}
