# SPDX-FileCopyrightText: 2026 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# make run    install what is missing, build the editor, and start it
# make test   install what is missing, build, and run every test: the suite in a normal build
#             (warnings are errors), then again under AddressSanitizer and UBSan, end-to-end
#             tests in a virtual X server included; then the readers' fuzz corpora replayed
# make install install under PREFIX (default /usr/local), with a desktop entry and an icon
# make package build the Debian package, build-package/morvanta_<version>_<arch>.deb
# make bench  benchmarks: start-up against a bare Qt window, board commands, export
# make check-memory  the memory checks alone
# make windows          the Windows program, cross-built with MinGW-w64, in build-windows/; the
#                       first run builds Qt for Windows once, into a cache folder (about an hour)
# make package-windows  the Windows installer and zip, build-windows/Morvanta-<version>-win64.*,
#                       and the source they owe, Morvanta-<version>-win64-source.tar.xz; signed
#                       when MORVANTA_SIGN_PKCS12 names a certificate (docs/windows.md)
# make test-windows     the test suites built for Windows and run under Wine, then the Windows
#                       program and its installer under Wine in a virtual X server
# make fuzz   the FEN, PGN and picture readers under libFuzzer, AddressSanitizer and UBSan, each for
#             FUZZ_SECONDS (600) on all cores; new inputs are kept in a cache folder
#             (docs/development.md, Fuzzing)
# make images regenerate the piece images in resources/ from DejaVu Sans and the further sets'
#             fonts and artwork, unpacked from their Debian packages
# make model  retrain the classifiers of squares and of coordinates that read boards from pictures,
#             from fixed seeds, on boards drawn in PyChess's piece sets and fonts and the
#             program's own, with coordinates in free fonts (each unpacked from its Debian
#             package); just under an hour on two cores. make test never trains
# make docs   retake docs/editor.png, the README's picture, in the end-to-end test
#
# The builds are CMake presets (CMakePresets.json): build/ is "default", build-asan/ is
# "asan", build-bench/ is "bench", build-package/ is "package"; `cmake --list-presets` lists
# them.

PREFIX ?= /usr/local
# Tests that can share the machine run side by side.
export CTEST_PARALLEL_LEVEL ?= $(shell nproc 2>/dev/null || echo 2)

BUILD_PACKAGES := make cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev fonts-dejavu-core
PACKAGE_PACKAGES := $(BUILD_PACKAGES) dpkg-dev
# Node.js and npm, for the chess libraries others wrote that read our PGN; Debian's, unless a
# Node.js of another source is already there, whose own npm Debian's would clash with.
NODE_PACKAGES := $(if $(shell command -v node),,nodejs) $(if $(shell command -v npm),,npm)
TEST_PACKAGES := $(PACKAGE_PACKAGES) python3 xvfb xdotool x11-utils xclip imagemagick valgrind \
    desktop-file-utils appstream reuse lintian man-db librsvg2-bin poppler-utils qpdf chromium stockfish pgn-extract \
    $(NODE_PACKAGES)
FUZZ_PACKAGES := $(BUILD_PACKAGES) clang-14 libclang-rt-14-dev
FUZZ_SECONDS ?= 600
# The readers make fuzz runs, one after the other; new inputs they find are kept between runs
# outside the tree.
FUZZ_TARGETS ?= fen pgn picture
FUZZ_CACHE = $(or $(XDG_CACHE_HOME),$(HOME)/.cache)/morvanta

WINDOWS_PACKAGES := make cmake ninja-build qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev dpkg-dev perl \
    g++-mingw-w64-x86-64-posix wine wine64 nsis python3 xvfb xauth xdotool x11-utils xclip imagemagick \
    fonts-dejavu-core osslsigncode openssl xz-utils qpdf poppler-utils
# Qt for Windows, at the version of the host's Qt, whose tools the cross build runs. Looked up when
# used, after the packages are there.
WINDOWS_QT = $(or $(XDG_CACHE_HOME),$(HOME)/.cache)/morvanta/qt-$(shell dpkg-query -W \
    -f='$${source:Upstream-Version}' qt6-base-dev | sed 's/+.*//')-x86_64-w64-mingw32
# Qt's own source archives, for a Qt module whose Debian source package cannot be fetched; only
# the archives listed in tools/qt-sources.sha256 are used.
WINDOWS_QT_SOURCES ?= $(if $(wildcard ../shared/vendor),$(abspath ../shared/vendor))

.PHONY: all deps test-deps fuzz-build fuzz test-fuzz windows-deps windows-qt windows package-windows test-windows configure build app run test asan-build test-asan check-memory bench install \
    package images model docs clean format

all: build

deps:
	@tools/install-deps.sh $(BUILD_PACKAGES)

test-deps:
	@tools/install-deps.sh $(TEST_PACKAGES)

# Configure once; Ninja re-runs CMake by itself when a CMakeLists.txt changes.
configure: deps
	@test -f build/build.ninja || cmake --preset default

build: configure
	@cmake --build --preset default

# The editor alone, without the tests.
app: configure
	@cmake --build --preset app

run: app
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	    echo "No display to show the editor on (DISPLAY and WAYLAND_DISPLAY are unset)."; \
	    echo "Run 'make run' from a desktop session, or start the built editor in a virtual X server"; \
	    echo "(xvfb-run comes with the xvfb package):"; \
	    echo "    xvfb-run build/src/morvanta"; \
	    exit 1; \
	fi
	build/src/morvanta

test: test-deps build
	ctest --preset default
	@$(MAKE) --no-print-directory test-asan
	@$(MAKE) --no-print-directory test-fuzz

asan-build: test-deps
	@test -f build-asan/build.ninja || cmake --preset asan
	@cmake --build --preset asan

test-asan: asan-build
	ctest --preset asan

# Only the memory checks, which make test runs too: growth over long sessions, then a scripted
# session under valgrind's memcheck and under LeakSanitizer.
check-memory: test-deps build asan-build
	ctest --preset default -R 'tst_memory|session'
	ctest --preset asan -R '^session$$'

# The readers' fuzz targets, built with clang for libFuzzer.
fuzz-build:
	@tools/install-deps.sh $(FUZZ_PACKAGES)
	@test -f build-fuzz/build.ninja || cmake --preset fuzz
	@cmake --build --preset fuzz

# The corpus kept in the tree and every past finding, then a bounded run from a fixed seed.
test-fuzz: fuzz-build
	ctest --preset fuzz

fuzz: fuzz-build
	@for target in $(FUZZ_TARGETS); do \
	    FUZZER=build-fuzz/tests/fuzz/$${target}_fuzzer FUZZ_SECONDS=$(FUZZ_SECONDS) \
	        tests/fuzz/fuzz.sh $$target run "$(FUZZ_CACHE)/fuzz-$$target" || exit 1; \
	done

# Benchmarks, in a release build of their own; prints one table.
bench: test-deps
	@tools/install-deps.sh libbenchmark-dev valgrind
	@test -f build-bench/build.ninja || cmake --preset bench
	@cmake --build --preset bench
	python3 bench/run.py build-bench

# The editor with its desktop entry, metadata, icons and manual page, under PREFIX
# (make install PREFIX=~/.local).
install: build
	cmake --install build --prefix $(PREFIX)

# The Debian package, from a release build of its own.
package: deps
	@tools/install-deps.sh $(PACKAGE_PACKAGES)
	@test -f build-package/build.ninja || cmake --preset package
	@cmake --build --preset package
	@ls build-package/*.deb

windows-deps:
	@tools/install-deps.sh $(WINDOWS_PACKAGES)

windows-qt: windows-deps
	@tools/build-qt-windows.sh "$(WINDOWS_QT)" "$(WINDOWS_QT_SOURCES)"

windows: windows-qt
	@test -f build-windows/build.ninja || MORVANTA_WINDOWS_QT="$(WINDOWS_QT)" cmake --preset windows
	@cmake --build --preset windows

package-windows: windows
	@cmake --build --preset package-windows
	@ls build-windows/Morvanta-*-win64.exe build-windows/Morvanta-*-win64.zip \
	    build-windows/Morvanta-*-win64-source.tar.xz

# The Windows build has no window of its own to show under the offscreen platform, but Wine
# wants an X server for its desktop: the suites run in a virtual one.
test-windows: package-windows
	@WINEPREFIX=$(CURDIR)/build-windows/wineprefix tools/wine-run.sh --prepare
	xvfb-run -a ctest --preset windows

# The further piece sets' fonts and artwork, unpacked from their Debian packages into the build
# folder rather than installed: an installed font would change the desktop's own.
IMAGE_SOURCES = fonts-freefont-ttf fonts-symbola fonts-noto-core xboard
IMAGE_ROOT = build/image-sources/root

images: configure
	cmake -S . -B build -DMORVANTA_BUILD_TOOLS=ON
	cmake --build build --target morvanta-piecegen
	rm -rf build/image-sources && mkdir -p $(IMAGE_ROOT)
	cd build/image-sources && apt-get download $(IMAGE_SOURCES)
	for deb in build/image-sources/*.deb; do dpkg-deb -x "$$deb" $(IMAGE_ROOT); done
	QT_QPA_PLATFORM=offscreen build/tools/morvanta-piecegen \
	    /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf resources
	QT_QPA_PLATFORM=offscreen build/tools/morvanta-piecegen --set ink \
	    $(IMAGE_ROOT)/usr/share/fonts/truetype/freefont/FreeSerif.ttf resources/pieces/book
	QT_QPA_PLATFORM=offscreen build/tools/morvanta-piecegen --set two-tone \
	    $(IMAGE_ROOT)/usr/share/fonts/truetype/freefont/FreeSerif.ttf resources/pieces/freeserif
	QT_QPA_PLATFORM=offscreen build/tools/morvanta-piecegen --set two-tone \
	    $(IMAGE_ROOT)/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf \
	    resources/pieces/symbola
	QT_QPA_PLATFORM=offscreen build/tools/morvanta-piecegen --set two-tone \
	    $(IMAGE_ROOT)/usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf \
	    resources/pieces/noto
	QT_QPA_PLATFORM=offscreen build/tools/morvanta-piecegen --set artwork \
	    $(IMAGE_ROOT)/usr/share/games/xboard/themes/default resources/pieces/xboard

# The square classifier, resources/vision/squares.mvsq, and the classifier of coordinates,
# resources/vision/labels.mvsq, and the scores each gives the test's tiles. The fonts print the
# training boards' coordinates.
MODEL_SOURCES = pychess fonts-urw-base35 fonts-liberation2 fonts-freefont-ttf fonts-linuxlibertine \
    fonts-roboto-unhinted fonts-cantarell
MODEL_ROOT = build/model-sources/root

model: configure
	@tools/install-deps.sh python3-torch python3-numpy
	cmake -S . -B build -DMORVANTA_BUILD_TOOLS=ON
	cmake --build build --target morvanta-boardgen
	rm -rf build/model-sources && mkdir -p $(MODEL_ROOT)
	cd build/model-sources && apt-get download $(MODEL_SOURCES)
	for deb in build/model-sources/*.deb; do dpkg-deb -x "$$deb" $(MODEL_ROOT); done
	tools/train-model.sh build/tools/morvanta-boardgen $(MODEL_ROOT) build/model

# The README's picture of the editor, taken by the end-to-end test.
docs: test-deps app
	python3 tests/e2e/e2e.py --binary build/src/morvanta --out build/tests/e2e --docs docs/editor.png

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-asan build-bench build-fuzz build-package build-windows
