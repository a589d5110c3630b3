# The two everyday commands: `make run` (the demo on the bundled samples) and
# `make test` (the whole suite, normal and sanitizer builds). Each first runs
# the set-up script, which installs missing Debian packages.

JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
BUILD     := build/release
ASAN      := build/asan
TSAN      := build/tsan
BENCHDIR  := build/bench
FUZZDIR   := build/fuzz
FUZZ_SECONDS ?= 60
GEN       := -G Ninja
SAN_ENV   := ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1 \
             UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

.PHONY: all setup build run test test-release test-asan test-tsan test-fuzz fuzz bench bench-peers clean format python

all: build

setup:
	@bash scripts/setup.sh

$(BUILD)/build.ninja: | setup
	cmake -S . -B $(BUILD) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORMI_TESTS=ON

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# The Python package for Debian's python3 (whatever python3 comes first on PATH): built in
# the release build and installed as one folder (module, Python files and the library)
# into /usr/bin/python3's site folder for local packages. Only the package and the library it
# links are built, not the programs and tests.
python: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target vormitessan_python
	cmake --install $(BUILD) --component python
	cd / && /usr/bin/python3 -c "import vormitessan; print('vormitessan installed in', vormitessan.__path__[0])"

run: build
	$(BUILD)/tools/vormi demo --pictures build/demo-pictures

test: test-release test-asan test-tsan test-fuzz

test-release: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The sanitizer run leaves out the install check and the viewer under Xvfb (label gui):
# GTK and fontconfig keep process-long allocations the leak checker would report.
test-asan: setup
	cmake -S . -B $(ASAN) $(GEN) -DCMAKE_BUILD_TYPE=Debug -DVORMI_TESTS=ON -DVORMI_SANITIZE=ON
	cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && $(SAN_ENV) ctest --output-on-failure -j $(JOBS) -LE 'install|gui|dask'

# ThreadSanitizer over the tests of concurrent use (library calls and the
# program's --jobs passes on several threads); only what they need is built.
test-tsan: setup
	cmake -S . -B $(TSAN) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORMI_TESTS=ON -DVORMI_TSAN=ON
	cmake --build $(TSAN) -j $(JOBS) --target test_threads vormi
	TSAN_OPTIONS=halt_on_error=1 $(TSAN)/tests/test_threads

# The libFuzzer targets (clang, ASan + UBSan): `make test` runs each once over
# its checked-in seed corpus; `make fuzz` runs each for FUZZ_SECONDS.
test-fuzz: setup
	FUZZ_BUILD=$(CURDIR)/$(FUZZDIR) FUZZ_JOBS=$(JOBS) bash scripts/fuzz.sh regress

fuzz: setup
	FUZZ_BUILD=$(CURDIR)/$(FUZZDIR) FUZZ_JOBS=$(JOBS) bash scripts/fuzz.sh run $(FUZZ_SECONDS)

bench: setup
	cmake -S . -B $(BENCHDIR) $(GEN) -DCMAKE_BUILD_TYPE=Release -DVORMI_BENCH=ON
	cmake --build $(BENCHDIR) -j $(JOBS)
	bash bench/run_all.sh $(BENCHDIR)

# Every comparison with a peer (mf-finder, RDKit) in one run, each ratio beside its
# floor; fails when a ratio is below it. Timings, so not part of `make test`.
bench-peers: setup
	bash bench/peers.sh $(CURDIR)/$(BENCHDIR)

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
