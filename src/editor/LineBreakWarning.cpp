/*
 * Words the question about entries that a patch would break over several lines. lineBreakWarning
 * goes through all entries, counting those with a carriage return or line feed and collecting the
 * first few field names through fieldOf. The empty result is the caller's sign that there is
 * nothing to ask.
 */
#include "LineBreakWarning.h"

#include <QCoreApplication>
#include <QStringList>
#include <string_view>

#include "SeparatorSplit.h"
#include "TagText.h"

namespace {
constexpr int kNamesShown = 3;
constexpr int kNameLength = 40;

bool holdsLineBreak(std::string_view entry) {
    return entry.find_first_of("\r\n") != std::string_view::npos;
}

// The entry's field as the table shows it, short enough for a sentence.
QString fieldOf(std::string_view entry) {
    const std::optional<EntryHalves> halves = splitEntry(entry);
    // An entry that does not split is named by its own text. A name is cut at its first line
    // break, so "ART\nIST" shows as "ART", and one that starts with a break comes out as "(no
    // name)".
    const std::string_view name = halves ? halves->name : entry;
    QString text = decodeTagText(name.substr(0, name.find_first_of("\r\n")));
    if (text.size() > kNameLength) text = text.left(kNameLength) + QChar(0x2026);
    return text.isEmpty() ? QCoreApplication::translate("LineBreakWarning", "(no name)") : text;
}
}  // namespace

QString lineBreakWarning(std::span<const std::string_view> tags) {
    int count = 0;
    QStringList names;
    for (const std::string_view entry : tags) {
        if (!holdsLineBreak(entry)) continue;
        // Counting goes on after the names stop: 5 such entries give 3 names, an ellipsis and a
        // count of 5.
        if (++count <= kNamesShown) names << fieldOf(entry);
    }
    if (count == 0) return {};
    if (count > kNamesShown) names << QString(QChar(0x2026));
    const QString list = names.join(QCoreApplication::translate("LineBreakWarning", ", "));
    if (count == 1) {
        return QCoreApplication::translate(
                   "LineBreakWarning",
                   "1 entry holds a line break (%1). A patch has one line per entry, so it would "
                   "be written as several lines. Write the patch anyway?")
            .arg(list);
    }
    return QCoreApplication::translate(
               "LineBreakWarning",
               "%n entries hold a line break (%1). A patch has one line per entry, so each of "
               "them would be written as several lines. Write the patch anyway?",
               nullptr, count)
        .arg(list);
}
