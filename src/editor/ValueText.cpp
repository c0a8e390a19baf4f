#include "ValueText.h"

#include <QStringView>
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
}  // namespace

QString editorTextOf(const QString& value) {
    QString text = value;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString valueTextFromEditor(const QString& original, const QString& edited) {
    const std::vector<LineBreak> breaks = lineBreaksOf(original);
    const LineBreak common = mostCommon(breaks);
    QString value;
    value.reserve(edited.size() + static_cast<qsizetype>(breaks.size()));
    std::size_t index = 0;
    qsizetype from = 0;
    for (qsizetype at; (at = edited.indexOf(u'\n', from)) >= 0; from = at + 1) {
        value.append(QStringView(edited).sliced(from, at - from));
        value.append(textOf(index < breaks.size() ? breaks[index] : common));
        ++index;
    }
    value.append(QStringView(edited).sliced(from));
    return value;
}
