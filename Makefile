# The commands a player, a designer and a developer need; see README.md.
.PHONY: setup game play build release test bench fuzz clean

JOBS ?= $(shell nproc)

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

bench: release
	@for b in build/release/bench/*; do [ -f "$$b" ] && [ -x "$$b" ] || continue; "$$b" || exit 1; done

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
