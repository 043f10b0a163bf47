# make test: install what is missing, build, run every test.
# make run:  install what is missing, build, start Tallyfix here (or in DIR=...).
# make bench: build and run the benchmarks beside the tools a person would use;
#             fails when a goal is missed (BENCH_MILLION=1 adds 1,000,000 files).
BUILD ?= build
DIR ?= $(CURDIR)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release

.PHONY: deps build test run bench screenshots clean

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD)

test: build
	cd $(BUILD) && ctest --output-on-failure --timeout 300 -j 2

run: build
	cd "$(DIR)" && exec "$(abspath $(BUILD))/tallyfix"

bench: build
	@scripts/install-deps --bench
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null && cmake --build $(BUILD)
	bench/compare $(BUILD)

screenshots: build
	@scripts/install-deps --screenshots
	scripts/screenshots $(BUILD)

clean:
	rm -rf $(BUILD)
