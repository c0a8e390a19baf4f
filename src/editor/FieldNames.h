#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <span>
#include <string_view>

// The field names in common use (those the Vorbis I comment format proposes, then those
// of ReplayGain, Opus, cover art and the widely used taggers), as usually spelled.
const QStringList& usualFieldNames();

// What typing a field name completes to: the usual names and the names already in tags
// (each as the table shows it, no empty one), each once, spelled exactly as it is, so
// "Title" and "TITLE" are both offered; sorted in any case, then by case.
QStringList fieldNameCompletions(std::span<const std::string_view> tags);

// What completes typed inline: the rest of the first of names that begins with typed, in
// any case; empty when none does or that name is typed whole. The typed characters stay
// as typed.
QString fieldNameSuggestion(const QStringList& names, const QString& typed);

// Why entry is not a valid Vorbis comment, or empty: the name must be at least one
// character, each 0x20 to 0x7D, then "=", and the whole entry UTF-8. Only the first
// problem found is given, in that order.
QString entryProblem(std::string_view entry);

// Why the entry of a row (counted from 0) will not do as it is.
struct RowProblem {
    int row;
    QString problem;
};

// The question asked before a patch is written with entries that will not do as they
// are, naming the first few rows (counted from 1) and why; empty when there are none.
QString entryProblemsWarning(const QList<RowProblem>& problems);
