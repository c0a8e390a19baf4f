#include "SoundFileList.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "LocalNames.h"
#include "ReadSoundTags.h"

namespace {
// Regular files only, links followed: a folder cannot be loaded, and opening a pipe or a
// device named like a sound would wait for it.
bool isSoundFile(const std::filesystem::directory_entry& entry, const std::string& name) {
    std::error_code error;
    return soundFormatOf(name) != SoundFormat::Unknown && entry.is_regular_file(error);
}

// The C locale collates by code point, without numeric order; file managers there
// still sort as in English.
QLocale fileManagerLocale() {
    const QLocale system;
    return system.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates)
                                           : system;
}
}  // namespace

std::vector<std::string> listSoundFiles(const std::string& dir) {
    std::vector<std::pair<QString, std::string>> found;
    std::error_code error;
    std::filesystem::directory_iterator entries(dir.empty() ? std::string(".") : dir, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        std::string name = entries->path().filename().string();
        if (isSoundFile(*entries, name)) found.emplace_back(localNameText(name), std::move(name));
    }
    QCollator collator(fileManagerLocale());
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::ranges::stable_sort(found, [&collator](const auto& a, const auto& b) {
        return collator.compare(a.first, b.first) < 0;
    });
    std::vector<std::string> names;
    names.reserve(found.size());
    for (auto& entry : found) names.push_back(std::move(entry.second));
    return names;
}
