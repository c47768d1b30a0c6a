# make run    install what is missing, build, and start the editor
# make test   install what is missing, build, and run every test: the suite in a normal build
#             (warnings are errors), then again under AddressSanitizer and UBSan, end-to-end
#             tests in a virtual X server included
# make install install under PREFIX (default /usr/local), with a desktop entry and an icon
# make bench  benchmarks: start-up against a bare Qt window, board commands, export
# make check-memory  the memory checks alone
# make images regenerate the piece images in resources/ from DejaVu Sans
# make docs   retake docs/editor.png, the README's picture, in the end-to-end test

BUILD_DIR ?= build
ASAN_DIR ?= build-asan
BENCH_DIR ?= build-bench
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANTA_WERROR=ON
CTEST_FLAGS ?= --output-on-failure
PREFIX ?= /usr/local

BUILD_PACKAGES := make cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev fonts-dejavu-core
TEST_PACKAGES := $(BUILD_PACKAGES) python3 xvfb xdotool x11-utils imagemagick valgrind \
    desktop-file-utils

.PHONY: all deps test-deps configure build run test test-asan check-memory bench install images docs \
    clean format

all: build

deps:
	@tools/install-deps.sh $(BUILD_PACKAGES)

test-deps:
	@tools/install-deps.sh $(TEST_PACKAGES)

# Configure once; Ninja re-runs CMake by itself when a CMakeLists.txt changes.
configure: deps
	@test -f $(BUILD_DIR)/build.ninja || cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: configure
	@cmake --build $(BUILD_DIR)

run: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	    echo "No display to show the editor on (DISPLAY and WAYLAND_DISPLAY are unset)."; \
	    echo "Run 'make run' from a desktop session, or start the built editor in a virtual X server"; \
	    echo "(xvfb-run comes with the xvfb package):"; \
	    echo "    xvfb-run $(BUILD_DIR)/src/morvanta"; \
	    exit 1; \
	fi
	$(BUILD_DIR)/src/morvanta

test: test-deps build
	ctest --test-dir $(BUILD_DIR) $(CTEST_FLAGS)
	@$(MAKE) --no-print-directory test-asan

test-asan: test-deps
	@test -f $(ASAN_DIR)/build.ninja || \
	    cmake -S . -B $(ASAN_DIR) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DMORVANTA_SANITIZE=ON
	@cmake --build $(ASAN_DIR)
	ctest --test-dir $(ASAN_DIR) $(CTEST_FLAGS)

# Only the memory checks, which make test runs too: growth over long sessions, then a scripted
# session under valgrind's memcheck and under LeakSanitizer.
check-memory: test-deps build
	ctest --test-dir $(BUILD_DIR) $(CTEST_FLAGS) -R 'tst_memory|session'
	@test -f $(ASAN_DIR)/build.ninja || \
	    cmake -S . -B $(ASAN_DIR) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DMORVANTA_SANITIZE=ON
	@cmake --build $(ASAN_DIR)
	ctest --test-dir $(ASAN_DIR) $(CTEST_FLAGS) -R '^session$$'

# Benchmarks, in a release build of their own; prints one table.
bench: test-deps
	@tools/install-deps.sh libbenchmark-dev valgrind
	@test -f $(BENCH_DIR)/build.ninja || \
	    cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANTA_BUILD_BENCH=ON
	@cmake --build $(BENCH_DIR)
	python3 bench/run.py $(BENCH_DIR)

# The editor, its desktop entry and its icon, under PREFIX (make install PREFIX=~/.local).
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

images: deps
	@test -f $(BUILD_DIR)/build.ninja || cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)
	cmake -S . -B $(BUILD_DIR) -DMORVANTA_BUILD_TOOLS=ON
	cmake --build $(BUILD_DIR) --target morvanta-piecegen
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/tools/morvanta-piecegen \
	    /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf resources

# The README's picture of the editor, taken by the end-to-end test.
docs: test-deps build
	python3 tests/e2e/e2e.py --binary $(BUILD_DIR)/src/morvanta --out $(BUILD_DIR)/tests/e2e \
	    --docs docs/editor.png

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(BENCH_DIR)
