# Two commands do everything: `make run` builds and starts the game, `make test` builds
# everything and runs every test. Both install the Debian packages they need first.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build deps bench bench-device clean

deps:
	@tools/install-deps

# The project's own checks build with warnings as errors; a build only for playing does not ask.
build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMD_WERROR=ON > /dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Only the game's own messages: the build's go to a log, shown when the build fails.
run: deps
	@mkdir -p $(BUILD)
	@{ cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo && cmake --build $(BUILD) -j $(JOBS); } \
	  > $(BUILD)/make-run.log 2>&1 || { tail -n 30 $(BUILD)/make-run.log; \
	  echo "make run: the build failed (all of it: $(BUILD)/make-run.log)"; exit 1; }
	@$(BUILD)/bin/mibbet-dorran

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

# The Debian package, build/mibbet-dorran_VERSION_ARCH.deb.
.PHONY: package
package: build
	@cd $(BUILD) && cpack -G DEB
