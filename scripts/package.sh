#!/usr/bin/env bash
# Builds the Debian package dist/velmora_VERSION-1_amd64.deb: a Release build installed
# under /usr, with Debian's hardening flags, packed by CPack.
set -euo pipefail
cd "$(dirname "$0")/.."
# dpkg-dev gives dpkg-buildflags and dpkg-shlibdeps, which computes the dependencies.
scripts/install-deps.sh build dpkg-dev file
jobs=$(nproc)

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake --build build-package -j"$jobs"
rm -f build-package/velmora_*.deb
(cd build-package && cpack -G DEB)
mkdir -p dist
mv build-package/velmora_*.deb dist/
ls dist/velmora_*.deb
