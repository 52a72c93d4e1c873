# Quick start: `make demo` builds the programs alone and opens the search
# dialogue on the sample database; `make test` builds everything and runs
# every test, once normally and once under AddressSanitizer and
# UndefinedBehaviorSanitizer.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# make install [PREFIX=/usr/local] [DESTDIR=...] and make uninstall with the
# same values.
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all build programs test test-plain test-sanitize demo install uninstall bench fuzz faults clean

all: build

# Everything, the tests and benchmarks included (they need GoogleTest and
# Google Benchmark).
build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_TESTS=ON -DQX_BENCH=ON >/dev/null
	cmake --build build -j $(JOBS)

# The programs and the sample database alone (a compiler, CMake and ICU).
programs:
	@sh tools/build_programs.sh build $(JOBS)

test: test-plain test-sanitize

test-plain: build
	ctest --test-dir build --output-on-failure -j $(JOBS)

test-sanitize:
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DQX_SANITIZE=ON >/dev/null
	cmake --build build-sanitize -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --test-dir build-sanitize --output-on-failure -j $(JOBS)

# The dialogue on a fresh copy of the sample database.
demo: programs
	@rm -rf build/demo && cp -R build/sample-database build/demo
	@cd build/demo && ../qxsuche

install: programs
	sh tools/install.sh install build "$(PREFIX)" "$(DESTDIR)"

uninstall: programs
	sh tools/install.sh uninstall build "$(PREFIX)" "$(DESTDIR)"

# The search program side by side with SQLite's FTS5 (bench/README.md), then
# the Google Benchmark programs.
bench: build
	bench/need_sqlite3.sh
	build/qxcompare --work build/compare
	build/qxbench

# The whole fault sweep: every case of every dialogue in-process and as a
# process of the test build (make test runs a sample of the processes).
faults: build
	QX_FAULT_SWEEP=full build/qxtests --gtest_filter='RunFaultLoop.*' >build/faults.log 2>&1; \
	  status=$$?; grep -E '^fault sweep|PASSED|FAILED' build/faults.log; exit $$status

# libFuzzer targets (clang): each runs FUZZ_SECONDS from its seeds and the
# kept regressions; crashes land in build-fuzz/artifacts/<target>/.
FUZZ_SECONDS ?= 60
fuzz:
	fuzz/need_clang.sh
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQX_FUZZ=ON -DQX_BENCH=OFF >/dev/null
	cmake --build build-fuzz -j $(JOBS) --target fuzz_targets
	fuzz/run_fuzz.sh build-fuzz $(FUZZ_SECONDS) $(JOBS)

clean:
	rm -rf build build-sanitize build-fuzz
