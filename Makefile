# Thin wrapper around CMake: `make demo`, `make python`, `make test`, `make bench`.
SHELL := /bin/bash
BUILD      ?= build
SAN_BUILD  ?= build-sanitize
TSAN_BUILD ?= build-tsan
BENCH_BUILD ?= build-bench
FUZZ_SECONDS ?= 20
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
GENERATOR  := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
CTEST_ARGS ?= --output-on-failure -j $(JOBS)

.PHONY: all build demo python check test test-release test-sanitize test-tsan test-fuzz lint format format-check bench clean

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

# Builds what `cmake --install` installs (everything but the tests, so also
# after `make demo`), then installs it under PREFIX.
PREFIX ?= /usr/local
.PHONY: install
install:
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DFIELDPLOT_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)
	cmake --install $(BUILD) --prefix $(PREFIX)

# Redraws every picture of docs/ that the build draws (tools/update-pictures);
# the test Docs.PicturesMatchTheBuild says when one is out of date.
.PHONY: pictures
pictures: build
	./tools/update-pictures $(BUILD)

# The Python module fieldplot in $(BUILD)/python (PYTHONPATH=$(BUILD)/python),
# without the tests: it needs python3-dev, python3-numpy and pybind11-dev.
python:
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DFIELDPLOT_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS) --target fieldplot_python

# The developers' loop: the incremental release build, then the unit and
# end-to-end tests only (no sanitizers, no install test, no Python, no fuzzing).
check: build
	cd $(BUILD) && ctest $(CTEST_ARGS) -L 'unit|e2e'

# Formatting is the build's business: `make format` applies .clang-format to
# every C++ file of the tree, `make format-check` (part of `make test`) fails
# on any difference.
FORMAT_FILES = $(shell git ls-files '*.cpp' '*.hpp' '*.h' 2>/dev/null)
format:
	clang-format -i $(FORMAT_FILES)
format-check:
	@clang-format --dry-run --Werror $(FORMAT_FILES) && echo "make format-check: clean"

# clang-tidy's bugprone and performance checks (.clang-tidy) over the
# libraries, the command lines and the programs, on the release build's
# compile commands (tools/lint-files lists them). In a unity build it reads
# the batches the build compiles, each header parsed once per batch rather
# than once per file; a batch includes the .cpp files it checks, hence no
# bugprone-suspicious-include.
lint: build
	run-clang-tidy -quiet -p $(BUILD) -j $(JOBS) -config "$$(cat .clang-tidy)" -checks=-bugprone-suspicious-include \
	  $$(./tools/lint-files $(BUILD)) > $(BUILD)/lint.log 2>&1 \
	  || { grep -E 'warning:|error:' $(BUILD)/lint.log | sort -u; echo "make lint: clang-tidy found the above (whole log in $(BUILD)/lint.log)"; exit 1; }
	@echo "make lint: clean"

# First the formatting and clang-tidy's checks, so that a finding ends the
# run before the sanitizer builds; then every test suite, once in the release build and once under
# AddressSanitizer and UndefinedBehaviorSanitizer; the thread tests (tracing
# threads, documents on several threads, a worker's stop) under
# ThreadSanitizer; then, with clang, each fuzz target for
# FUZZ_SECONDS seconds (built in the sanitizer build).
test: format-check lint test-release test-sanitize test-tsan test-fuzz

test-release: build
	cd $(BUILD) && ctest $(CTEST_ARGS)

# With clang the sanitizer build also carries the fuzzing instrumentation, so
# that the fuzz targets need no build of their own.
CLANG := $(shell command -v clang++ 2>/dev/null)
# Line tables are all a sanitizer's report needs, and full debug information
# would double the build's time.
ifneq ($(CLANG),)
SAN_FLAGS := -DCMAKE_BUILD_TYPE=Debug -DFIELDPLOT_SANITIZE=ON -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only"
SAN_FLAGS += -DCMAKE_CXX_COMPILER=$(CLANG) -DFIELDPLOT_FUZZ=ON
else
SAN_FLAGS := -DCMAKE_BUILD_TYPE=Debug -DFIELDPLOT_SANITIZE=ON -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1"
endif

test-sanitize:
	cmake -S . -B $(SAN_BUILD) $(GENERATOR) $(SAN_FLAGS)
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest $(CTEST_ARGS)

# A build of its own, with only what the tests of the tracing threads need.
test-tsan:
	cmake -S . -B $(TSAN_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DFIELDPLOT_TSAN=ON -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1"
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target test_tracing_threads
	cd $(TSAN_BUILD) && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/tsan-suppressions.txt" ctest $(CTEST_ARGS)

# Each reader of outside input has a target; FUZZ_TARGETS="grid_file" picks
# some. An input that takes more than 10 s counts as a hang.
FUZZ_TARGETS ?= field_line_file file_name grid_file seed_file bmp_file free_form iso_datetime interactive_readers instant

test-fuzz:
	@if [ -z "$(CLANG)" ]; then echo "clang++ is not installed: fuzzing skipped"; exit 0; fi; \
	set -e; \
	cmake -S . -B $(SAN_BUILD) $(GENERATOR) $(SAN_FLAGS) > /dev/null; \
	cmake --build $(SAN_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS)); \
	for t in $(FUZZ_TARGETS); do mkdir -p $(SAN_BUILD)/corpus/$$t; done; \
	echo "fuzzing $(FUZZ_TARGETS) for $(FUZZ_SECONDS) s each, $(JOBS) at a time"; \
	failed=0; \
	printf '%s\n' $(FUZZ_TARGETS) | xargs -P $(JOBS) -I{} sh -c \
	  '$(SAN_BUILD)/tests/fuzz/fuzz_{} -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -timeout=10 \
	     -print_final_stats=1 $(SAN_BUILD)/corpus/{} tests/fuzz/corpus/{} > $(SAN_BUILD)/fuzz_{}.log 2>&1' \
	  || failed=1; \
	for t in $(FUZZ_TARGETS); do echo "== fuzz_$$t"; tail -n 12 $(SAN_BUILD)/fuzz_$$t.log; done; \
	if [ $$failed -ne 0 ]; then echo "make test-fuzz: a fuzz target failed (logs: $(SAN_BUILD)/fuzz_*.log)"; exit 1; fi

bench:
	cmake -S . -B $(BENCH_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DFIELDPLOT_TESTS=OFF -DFIELDPLOT_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	./bench/run-benchmarks $(BENCH_BUILD)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(TSAN_BUILD) $(BENCH_BUILD)
