# Two commands do everything: `make run` builds and starts the game, `make test` builds
# everything and runs every test. Both install the Debian packages they need first.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build deps bench bench-device clean

deps:
	@tools/install-deps

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/mibbet-dorran

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bin/platform_bench
	@if [ -x $(BUILD)/bin/device_bench ]; then $(BUILD)/bin/device_bench; fi

# The device program's start-up, memory, idle CPU, screen switches and frame times under Xvfb.
bench-device: build
	@tools/bench-device $(BUILD)

clean:
	rm -rf $(BUILD)
