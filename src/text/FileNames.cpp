/*
 * Cuts a path by two offsets, where its file name starts and where its extension starts; each
 * function returns a piece as a new string, without touching the disk.
 */
#include "FileNames.h"

namespace {
std::size_t nameStart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

std::size_t extensionStart(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    // A dot before the name belongs to a folder: "a.b/c" gives 5, its size, so the extension is
    // empty.
    return dot == std::string_view::npos || dot < nameStart(path) ? path.size() : dot;
}
}  // namespace

std::string extensionOf(std::string_view path) {
    return std::string(path.substr(extensionStart(path)));
}

std::string fileNameOf(std::string_view path) { return std::string(path.substr(nameStart(path))); }

std::string directoryOf(std::string_view path) {
    return std::string(path.substr(0, nameStart(path)));
}

std::string withExtension(std::string_view path, std::string_view extension) {
    return std::string(path.substr(0, extensionStart(path))) + std::string(extension);
}
