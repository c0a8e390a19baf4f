# The Debian package made by `cpack -G DEB`. Its version is the project's; Depends is
# computed from the binaries by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "The Velmora developers")
set(CPACK_PACKAGE_CONTACT "The Velmora developers <velmora@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor of Ogg and FLAC tags that writes patches")
set(CPACK_PACKAGE_DESCRIPTION
    "Velmora reads the Vorbis comments of Ogg Vorbis, Opus, Speex and FLAC files,\n\
shows them as an editable table of fields and values, and writes the edited\n\
list as a patch file (one entry a line) for another program to apply. It\n\
never writes to a sound file.\n\
.\n\
The velmora-tags command prints the same lists as patches or as JSON Lines\n\
for scripts.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/velmora/velmora)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its SVG icon engine at run time, so no binary names it and shlibdeps cannot
# find it; without it the window's icons are blank. Qt's own catalogues translate the
# standard dialogs' buttons to match the window's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6svg6, qt6-translations-l10n")

# Folders made by the install get the modes Debian expects, whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(CPack)
