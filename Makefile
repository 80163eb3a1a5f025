# Thin wrapper around CMake: `make demo`, `make test`, `make bench`.
BUILD      ?= build
SAN_BUILD  ?= build-sanitize
BENCH_BUILD ?= build-bench
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
GENERATOR  := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
CTEST_ARGS ?= --output-on-failure -j $(JOBS)

.PHONY: all build demo test test-release test-sanitize bench clean

all: build

build:
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

# Builds the programs, draws the bundled example field-line file, then runs
# the chain dipole grid -> traced field lines -> page in $(BUILD)/demo.
demo: build
	./tools/run-demo $(BUILD)

# Every test suite, once in the release build and once under
# AddressSanitizer and UndefinedBehaviorSanitizer.
test: test-release test-sanitize

test-release: build
	cd $(BUILD) && ctest $(CTEST_ARGS)

test-sanitize:
	cmake -S . -B $(SAN_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DFIELDPLOT_SANITIZE=ON \
	      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g"
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest $(CTEST_ARGS)

bench:
	cmake -S . -B $(BENCH_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DFIELDPLOT_TESTS=OFF -DFIELDPLOT_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	./bench/run-benchmarks $(BENCH_BUILD)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(BENCH_BUILD)
