# Quick start: `make demo` opens the search dialogue on the sample database;
# `make test` builds everything and runs every test, once normally and once
# under AddressSanitizer and UndefinedBehaviorSanitizer.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build test test-plain test-sanitize demo bench fuzz clean

all: build

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build -j $(JOBS)

test: test-plain test-sanitize

test-plain: build
	ctest --test-dir build --output-on-failure -j $(JOBS)

test-sanitize:
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DQX_SANITIZE=ON >/dev/null
	cmake --build build-sanitize -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --test-dir build-sanitize --output-on-failure -j $(JOBS)

demo: build
	rm -rf build/demo
	build/qxdb build sample/*.qxt sample/*.ris --synonyms sample/synonyme.txt --out build/demo
	cd build/demo && ../qxsuche

# The search program side by side with SQLite's FTS5 (bench/README.md), then
# the Google Benchmark programs.
bench: build
	bench/need_sqlite3.sh
	build/qxcompare --work build/compare
	build/qxbench

# libFuzzer targets (clang): each runs FUZZ_SECONDS from its seeds and the
# kept regressions; crashes land in build-fuzz/artifacts/<target>/.
FUZZ_SECONDS ?= 60
fuzz:
	fuzz/need_clang.sh
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQX_FUZZ=ON -DQX_BENCH=OFF >/dev/null
	cmake --build build-fuzz -j $(JOBS) --target fuzz_targets
	fuzz/run_fuzz.sh build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build build-sanitize build-fuzz
