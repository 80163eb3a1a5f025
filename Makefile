# Thin wrapper around CMake: `make demo`, `make test`, `make bench`.
SHELL := /bin/bash
BUILD      ?= build
SAN_BUILD  ?= build-sanitize
BENCH_BUILD ?= build-bench
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
GENERATOR  := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
CTEST_ARGS ?= --output-on-failure -j $(JOBS)

.PHONY: all build demo test test-release test-sanitize test-fuzz bench clean

all: build

build:
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DFIELDPLOT_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)

# Builds the three programs and the libraries they link, nothing else (no
# test framework needed), draws the bundled example field-line file, then
# runs the chain dipole grid -> traced field lines -> page in $(BUILD)/demo.
# Shares $(BUILD) with `make build`: switching between them rebuilds nothing.
DEMO_PROGRAMS := plot_field_lines_xz make_dipole_grid trace_field_lines
demo:
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DFIELDPLOT_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS) --target $(DEMO_PROGRAMS)
	./tools/run-demo $(BUILD)

# Every test suite, once in the release build and once under
# AddressSanitizer and UndefinedBehaviorSanitizer; then, with clang, each fuzz
# target for FUZZ_SECONDS seconds (built in the sanitizer build).
test: test-release test-sanitize test-fuzz

test-release: build
	cd $(BUILD) && ctest $(CTEST_ARGS)

# With clang the sanitizer build also carries the fuzzing instrumentation, so
# that the fuzz targets need no build of their own.
CLANG := $(shell command -v clang++ 2>/dev/null)
SAN_FLAGS := -DCMAKE_BUILD_TYPE=Debug -DFIELDPLOT_SANITIZE=ON -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g"
ifneq ($(CLANG),)
SAN_FLAGS += -DCMAKE_CXX_COMPILER=$(CLANG) -DFIELDPLOT_FUZZ=ON
endif

test-sanitize:
	cmake -S . -B $(SAN_BUILD) $(GENERATOR) $(SAN_FLAGS)
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest $(CTEST_ARGS)

test-fuzz:
	@if [ -z "$(CLANG)" ]; then echo "clang++ is not installed: fuzzing skipped"; exit 0; fi; \
	set -e; \
	cmake -S . -B $(SAN_BUILD) $(GENERATOR) $(SAN_FLAGS) > /dev/null; \
	cmake --build $(SAN_BUILD) -j $(JOBS) --target fuzz_field_line_file fuzz_file_name; \
	for t in field_line_file file_name; do \
	  mkdir -p $(SAN_BUILD)/corpus/$$t; \
	  echo "fuzzing $$t for $(FUZZ_SECONDS) s"; \
	  $(SAN_BUILD)/tests/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -max_len=65536 \
	      -print_final_stats=1 $(SAN_BUILD)/corpus/$$t tests/fuzz/corpus/$$t 2>&1 | tail -n 12; \
	  test $${PIPESTATUS[0]} -eq 0; \
	done

bench:
	cmake -S . -B $(BENCH_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DFIELDPLOT_TESTS=OFF -DFIELDPLOT_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	./bench/run-benchmarks $(BENCH_BUILD)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(BENCH_BUILD)
