# Front door: `make run` starts the main program, `make test` builds and runs the tests.
# Both install the Debian packages they need first (scripts/install-deps is idempotent).
PRESET ?= dev
BUILD := build/$(PRESET)
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench clean

deps:
	@bash scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash scripts/run-main $(BUILD)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE slow --timeout 600
	@bash scripts/replay-fuzz-corpus build/fuzz

bench:
	@$(MAKE) build PRESET=bench
	@bash bench/run build/bench

clean:
	@rm -rf build
