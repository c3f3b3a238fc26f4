# Every target installs what is missing, configures and builds before it runs.
BUILD      ?= build
BENCH_DIR  ?= build-release
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
WERROR     ?= $(if $(CI),ON,OFF)

FUZZ_DIR     ?= build-fuzz
FUZZ_SECONDS ?= 60
KILLS        ?= 10000

.PHONY: all deps configure build play test bench asan fuzz crash-test soak clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Debug -DMAGPIE_WERROR=$(WERROR) $(CMAKE_ARGS)

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/bin/magpie $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

bench: deps
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DMAGPIE_TESTS=OFF $(CMAKE_ARGS)
	cmake --build $(BENCH_DIR) -j $(JOBS) --target magpie_bench magpie
	$(BENCH_DIR)/bin/magpie_bench $(BENCH_ARGS)
	@# The autoplay bot from the splash through every level: game time over wall time per level.
	$(BENCH_DIR)/bin/magpie --headless --data-dir "$$(mktemp -d)" --bench-bot
	@# The largest level drawn by the software renderer on two threads, every frame finished,
	@# by a player past the tutorial (whose HUD shows every control): a flying camera, then
	@# the player's own (hand and gun in view); the flying camera once more with each frame
	@# finished before the next begins.
	data="$$(mktemp -d)" && $(BENCH_DIR)/bin/magpie --data-dir "$$data" prefs set Tutorial 1 --int && \
	SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 $(BENCH_DIR)/bin/magpie --data-dir "$$data" \
		--bench-render --level 5 --frames 300 --window 1280x720 && \
	SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 $(BENCH_DIR)/bin/magpie --data-dir "$$data" \
		--bench-render --level 5 --frames 300 --window 1280x720 --serial && \
	SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 $(BENCH_DIR)/bin/magpie --data-dir "$$data" \
		--bench-render --level 5 --frames 300 --window 1280x720 --first-person

asan: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DMAGPIE_SANITIZE=ON -DMAGPIE_WERROR=ON $(CMAKE_ARGS)
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

# Each content format's libFuzzer target for FUZZ_SECONDS, from the shipped content and the
# regression inputs; new crashes land in $(FUZZ_DIR)/crashes/.
fuzz:
	@scripts/install-deps fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DMAGPIE_FUZZ=ON -DMAGPIE_TESTS=OFF -DMAGPIE_BENCH=OFF -DMAGPIE_DESKTOP=OFF $(CMAKE_ARGS)
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets
	scripts/run-fuzz $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# SOAK_SECONDS of game time headless on the largest level, resident memory sampled each minute.
SOAK_SECONDS ?= 3600
soak: deps
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DMAGPIE_TESTS=OFF $(CMAKE_ARGS)
	cmake --build $(BENCH_DIR) -j $(JOBS) --target magpie_soak
	$(BENCH_DIR)/bin/magpie_soak --seconds $(SOAK_SECONDS)

# KILLS SIGKILLs of a saving process, each followed by a check of the store.
crash-test: build
	$(BUILD)/bin/magpie_kill_test --kills $(KILLS)

clean:
	rm -rf $(BUILD) $(BENCH_DIR) build-asan $(FUZZ_DIR)
