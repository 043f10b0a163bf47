# make test: install what is missing, build, run every test.
# make run:  install what is missing, build, start Tallyfix here (or in DIR=...).
# make bench: build and run the benchmarks beside the tools a person would use;
#             fails when a goal is missed (BENCH_MILLION=1 adds 1,000,000 files).
# make package: build the Debian package build-package/tallyfix_*.deb.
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

test: build
	cd $(BUILD) && ctest --output-on-failure --timeout 300 -j 2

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
	rm -rf $(BUILD) $(PACKAGE_BUILD)

# Only the program, and only the packages it needs.
program:
	@scripts/install-deps --program
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) \
	  $(if $(wildcard $(BUILD)/CMakeCache.txt),,$(PROGRAM_ONLY))
	cmake --build $(BUILD) --target tallyfix

# Its own folder, so the package never holds a test or sanitizer build.
package:
	@scripts/install-deps --program --package
	cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(PROGRAM_ONLY)
	cmake --build $(PACKAGE_BUILD)
	cd $(PACKAGE_BUILD) && cpack -G DEB
