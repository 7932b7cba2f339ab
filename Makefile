# Thin wrapper around CMake. `make run` and `make test` are the two set-up commands.
BUILD      ?= build
SANBUILD   ?= build-sanitize
BENCHBUILD ?= build-bench
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX     ?= /usr/local
WORD       ?= cat

.PHONY: all run test test-sanitize bench install english clean mutants

all:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# Builds velm alone, not the tests.
run:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target velm
	./$(BUILD)/velm $(WORD)

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize:
	cmake -S . -B $(SANBUILD) -DCMAKE_BUILD_TYPE=Debug -DVELM_SANITIZE=ON >/dev/null
	cmake --build $(SANBUILD) -j $(JOBS)
	cd $(SANBUILD) && ctest --output-on-failure -j $(JOBS)

bench:
	cmake -S . -B $(BENCHBUILD) -DCMAKE_BUILD_TYPE=Release -DVELM_BENCHMARKS=ON >/dev/null
	cmake --build $(BENCHBUILD) -j $(JOBS)
	@for b in $(BENCHBUILD)/bench/*_bench; do [ -x "$$b" ] && echo "== $$b" && "$$b"; done; true

install: all
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

english:
	bash tools/english/build.sh

rules-report: all
	python3 tools/rules_report/rules_report.py --velm $(BUILD)/velm

# Every libFuzzer harness of fuzz/ (built with clang++ in FUZZBUILD) for
# FUZZ_SECONDS each; fails on the first crash, hang or sanitizer report.
FUZZBUILD    ?= build-fuzz
FUZZ_SECONDS ?= 60
.PHONY: fuzz
fuzz:
	cmake -S fuzz -B $(FUZZBUILD) -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	cmake --build $(FUZZBUILD) -j $(JOBS)
	bash fuzz/run.sh $(FUZZBUILD) $(FUZZ_SECONDS)

# The reading benchmark: the table of the README, at the English defaults.
.PHONY: behaviour
behaviour: all
	python3 -B tools/behaviour/behaviour.py --velm $(BUILD)/velm --jobs $(JOBS)

# velmld's settings for the English language, calibrated on the reading
# benchmark's words and nonwords: writes Languages/english-sem-1.1.7.1/velmld.options.
.PHONY: ld-calibrate
ld-calibrate:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target velm velmld
	python3 -B tools/ld_calibrate/ld_calibrate.py --velm $(BUILD)/velm --velmld $(BUILD)/velmld --jobs $(JOBS)

# The deliberate faults of tests/mutants/, each applied in turn to a scratch
# copy of the tree (build-mutants/) and run against the whole suite; fails
# when a fault goes uncaught or a patch no longer applies. MUTANTS names
# some of them (default all); LANES scratch copies run side by side within
# JOBS.
MUTANTS ?=
LANES   ?= 1
mutants:
	JOBS=$(JOBS) LANES=$(LANES) bash tests/mutants/run.sh $(MUTANTS)

clean:
	rm -rf $(BUILD) $(SANBUILD) $(BENCHBUILD)
