# make test: install what is missing, build, run every test.
# make run:  install what is missing, build, start Tallyfix here (or in DIR=...).
# make bench: build and run the benchmarks beside the tools a person would use;
#             fails when a goal is missed (BENCH_MILLION=1 adds 1,000,000 files).
# make package: build the Debian source and binary packages into build-package/.
BUILD ?= build
DIR ?= $(CURDIR)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release
# A build folder first made by make run leaves tests and benchmarks out;
# make test and make bench turn them on.
PROGRAM_ONLY = -DTALLYFIX_BUILD_TESTS=OFF -DTALLYFIX_BUILD_BENCH=OFF
WITH_TESTS = -DTALLYFIX_BUILD_TESTS=ON -DTALLYFIX_BUILD_BENCH=ON
PACKAGE_BUILD ?= build-package

.PHONY: deps build test run bench screenshots clean program package

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) $(WITH_TESTS)
	cmake --build $(BUILD)

# In CI (CI=true) a skipped test fails the run unless tests/ci-allowed-skips
# lists it.
test: build
	scripts/run-tests $(BUILD) --timeout 300 -j 2

run: program
	cd "$(DIR)" && exec "$(abspath $(BUILD))/tallyfix"

bench: build
	@scripts/install-deps --bench
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null && cmake --build $(BUILD)
	bench/compare $(BUILD)

screenshots: build
	@scripts/install-deps --screenshots
	scripts/screenshots $(BUILD)

clean:
	rm -rf $(BUILD) $(PACKAGE_BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(LINT_BUILD) $(WINDOWS_BUILD) \
	  $(WINDOWS32_BUILD) $(WINDOWS_PACKAGE)

# Only the program, and only the packages it needs.
program:
	@scripts/install-deps --program
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) \
	  $(if $(wildcard $(BUILD)/CMakeCache.txt),,$(PROGRAM_ONLY))
	cmake --build $(BUILD) --target tallyfix

# The Debian source and binary packages, built from debian/ by
# dpkg-buildpackage in their own folder (scripts/build-package).
package:
	@scripts/install-deps --program --package
	scripts/build-package $(PACKAGE_BUILD)

# make sanitize: every test again under AddressSanitizer + UndefinedBehaviorSanitizer
# and the libstdc++ checks, in its own build folder; any report fails it.
SANITIZE_BUILD ?= build-sanitize
# No strict_string_checks: libxkbcommon-x11 hands strndup a bound past its
# string's end, which the window-manager tests reach through Qt's xcb plugin.
SANITIZE_ENV = QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_stack_use_after_return=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

.PHONY: sanitize
sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
	  -DTALLYFIX_SANITIZE=ON -DTALLYFIX_BUILD_BENCH=OFF
	cmake --build $(SANITIZE_BUILD)
	$(SANITIZE_ENV) scripts/run-tests $(SANITIZE_BUILD) --timeout 600 -j 2

# make fuzz: each libFuzzer target of tests/fuzz for FUZZ_SECONDS (clang, own build folder).
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: fuzz
fuzz:
	@scripts/install-deps --fuzz
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTALLYFIX_FUZZ=ON -DTALLYFIX_BUILD_UI=OFF -DTALLYFIX_BUILD_TESTS=OFF -DTALLYFIX_BUILD_BENCH=OFF
	cmake --build $(FUZZ_BUILD)
	scripts/fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

# make lint: clang-tidy with .clang-tidy on every source of a clang build (own build folder).
LINT_BUILD ?= build-lint

.PHONY: lint
lint:
	@scripts/install-deps --lint
	cmake -S . -B $(LINT_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
	scripts/lint $(LINT_BUILD)

# make windows: Tallyfix.exe, the engine, the platform layer and their tests
# cross-built with mingw-w64 for 64-bit Windows into build-windows and for
# 32-bit Windows into build-windows32; every test of each build runs under
# Wine's loader of its width in a Wine prefix of its own (a 32-bit Windows for
# the 32-bit build), once with the Japanese code page 932 and once with the
# Western code page 1252, and the window tests that need another screen on it
# (scripts/wine-tests).
WINDOWS_BUILD ?= build-windows
WINDOWS32_BUILD ?= build-windows32
WINDOWS_PROGRAM_ONLY = -DCMAKE_BUILD_TYPE=Release -DTALLYFIX_BUILD_UI=OFF \
  -DTALLYFIX_BUILD_TESTS=OFF -DTALLYFIX_BUILD_BENCH=OFF

# The tests of one width: $(1) the build folder, $(2) the toolchain file.
define windows_tests
	@test -f $(abspath $(1))/googletest/lib/libgtest.a || \
	  scripts/build-windows-googletest $(abspath $(1))/googletest $(CURDIR)/cmake/$(2)
	cmake -S . -B $(1) -G Ninja -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/$(2) \
	  -DCMAKE_BUILD_TYPE=Release -DGTest_DIR=$(abspath $(1))/googletest/lib/cmake/GTest \
	  -DTALLYFIX_BUILD_UI=OFF -DTALLYFIX_BUILD_TESTS=ON -DTALLYFIX_BUILD_BENCH=OFF
	cmake --build $(1)
	scripts/wine-tests $(1)
endef

.PHONY: windows
windows:
	@scripts/install-deps --windows
	$(call windows_tests,$(WINDOWS_BUILD),mingw-w64.cmake)
	$(call windows_tests,$(WINDOWS32_BUILD),mingw-w64-i686.cmake)

# make windows-package: Tallyfix.exe for 64- and 32-bit Windows (the builds of
# make windows, or program-only ones) packed into build-windows-package:
# tallyfix-VERSION-win64.zip, tallyfix-VERSION-win32.zip and the per-user
# installer tallyfix-VERSION-setup.exe (NSIS); then the installer is checked
# under Wine.
WINDOWS_PACKAGE ?= build-windows-package

.PHONY: windows-package
windows-package:
	@scripts/install-deps --windows-package
	cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake \
	  $(if $(wildcard $(WINDOWS_BUILD)/CMakeCache.txt),,$(WINDOWS_PROGRAM_ONLY))
	cmake --build $(WINDOWS_BUILD) --target Tallyfix
	cmake -S . -B $(WINDOWS32_BUILD) -G Ninja \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-i686.cmake \
	  $(if $(wildcard $(WINDOWS32_BUILD)/CMakeCache.txt),,$(WINDOWS_PROGRAM_ONLY))
	cmake --build $(WINDOWS32_BUILD) --target Tallyfix
	scripts/windows-package $(WINDOWS_BUILD) $(WINDOWS32_BUILD) $(WINDOWS_PACKAGE)
	scripts/check-windows-package $(WINDOWS_PACKAGE) $(WINDOWS_BUILD) $(WINDOWS32_BUILD)

# make bench-windows: the Windows entry list's fill of 100,000 files (a
# quarter Japanese names) in the real window, and the program's start until
# its list holds them less a start in an empty folder, each beside a bare
# FindFirstFileA loop, under Wine with code page 932; fails when a median
# ratio passes 2.0.
.PHONY: bench-windows
bench-windows:
	@scripts/install-deps --windows
	cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake \
	  $(if $(wildcard $(WINDOWS_BUILD)/CMakeCache.txt),,$(WINDOWS_PROGRAM_ONLY))
	cmake --build $(WINDOWS_BUILD) --target fill_win32
	scripts/wine-bench $(WINDOWS_BUILD)
