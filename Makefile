# The commands a player, a designer and a developer need; see README.md.
.PHONY: setup game play build release test bench fuzz clean

JOBS ?= $(shell nproc)
SHELL := /bin/bash

setup:
	@scripts/setup.sh

release: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

# Only what playing needs: the game with its tools and assets (the bundle and the sounds they
# make), in the optimised build, without the tests and the benchmarks.
game: setup
	cmake --preset release
	cmake --build --preset play -j $(JOBS)

build: setup
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)

play: game
	build/release/bin/rushline $(ARGS)

test: build
	ctest --preset dev -j $(JOBS)

# Every benchmark binary, each output kept in build/release/bench-results/, then one table of
# the figures they hold against their goals (BENCH_ARGS goes to every binary).
BENCH_ARGS ?= --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

bench: release
	@rm -rf build/release/bench-results; mkdir -p build/release/bench-results
	@for b in build/release/bench/*; do [ -f "$$b" ] && [ -x "$$b" ] || continue; \
	  set -o pipefail; "$$b" $(BENCH_ARGS) | tee build/release/bench-results/$$(basename $$b).txt \
	  || exit 1; done
	@scripts/bench-table.sh build/release/bench-results/*.txt

fuzz: setup
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	@for f in build/fuzz/fuzz/*; do [ -f "$$f" ] && [ -x "$$f" ] || continue; \
	  corpus=build/fuzz/corpus/$$(basename $$f); mkdir -p $$corpus; \
	  seeds=fuzz/seeds/$$(basename $$f); \
	  echo "fuzz: $$f for $${FUZZ_SECONDS:-60} s"; \
	  "$$f" -max_total_time=$${FUZZ_SECONDS:-60} $$corpus $$( [ -d $$seeds ] && echo $$seeds ) || exit 1; \
	done

clean:
	rm -rf build
