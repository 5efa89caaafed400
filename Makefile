# Two commands do everything: `make run` builds and starts the game, `make test` builds
# everything and runs every test. Both install the Debian packages they need first.
BUILD ?= build
JOBS ?= $(shell nproc)
# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer, in a build of its
# own; the first fault of either kind fails the test it happens in. The device program draws in
# software there: the OpenGL drivers' libraries come and go with dlopen, and leaks in them could
# not be told from its own.
SANITIZE_BUILD ?= build-sanitize
SANITIZE_FLAGS = -O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all
CCACHE := $(shell command -v ccache 2> /dev/null)
# The package tests are left to `make test`: a sanitized program keeps its source paths for its
# reports, and what is installed is never the sanitized build.
# The same for the build, whose own tools (the simulator taking the install's screenshots, the
# sound makers) run sanitized too, and for the tests.
SANITIZE_ENV = SDL_RENDER_DRIVER=software \
  ASAN_OPTIONS=abort_on_error=0:detect_stack_use_after_return=0 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitize/leaks.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: run test test-sanitize monkey build deps bench bench-device clean web serve

deps:
	@tools/install-deps

# One configuration of $(BUILD) for every command, so that `make run` and `make test` in turn
# rebuild only what changed: warnings as errors, as the project's own checks (make test, CI)
# build. A distribution's build with plain cmake does not ask for it.
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMD_WERROR=ON \
  -DMD_WEB_SITE=$(CURDIR)/$(WEB_BUILD)/site

build: deps
	@$(CONFIGURE) > /dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Only the game's own messages: the build's go to a log, shown when the build fails.
run: deps
	@mkdir -p $(BUILD)
	@{ $(CONFIGURE) && cmake --build $(BUILD) -j $(JOBS); } \
	  > $(BUILD)/make-run.log 2>&1 || { tail -n 30 $(BUILD)/make-run.log; \
	  echo "make run: the build failed (all of it: $(BUILD)/make-run.log)"; exit 1; }
	@$(BUILD)/bin/mibbet-dorran

test: build web
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The web build: the site in $(WEB_BUILD)/site (and $(WEB_BUILD)/mibbet-dorran-web.tar.gz), made
# by Debian's emscripten from the same code; the sounds and generated art come from the desktop
# build. Debian's emscripten finds its JavaScript modules where Debian's node keeps them.
WEB_BUILD ?= build-web
EMSDK_ENV = NODE_PATH=/usr/share/nodejs
web: build
	@mkdir -p $(WEB_BUILD)
	@{ $(EMSDK_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	    -DMD_WERROR=ON -DMD_GENERATED_DIR=$(CURDIR)/$(BUILD)/generated && \
	  $(EMSDK_ENV) cmake --build $(WEB_BUILD) -j $(JOBS); } > $(WEB_BUILD)/make-web.log 2>&1 || \
	  { tail -n 30 $(WEB_BUILD)/make-web.log; \
	  echo "make web: the build failed (all of it: $(WEB_BUILD)/make-web.log)"; exit 1; }
	@echo "make web: the site is in $(WEB_BUILD)/site"

# Serves the site on this machine, as any static web server would: PORT=8000 by default.
PORT ?= 8000
serve: web
	@echo "Mibbet & Dorran is served at http://localhost:$(PORT)/ (Ctrl+C stops it)"
	@/usr/bin/python3 tests/web/serve.py --port $(PORT) --bind localhost $(WEB_BUILD)/site

# The narrations are spoken by festival, which no sanitizer looks into: the recordings of the
# plain build are taken along, so the voice tool finds them up to date instead of speaking them
# all again.
test-sanitize: build
	@if [ ! -d $(SANITIZE_BUILD)/generated/sounds/voice ] && [ -d $(BUILD)/generated/sounds/voice ]; then \
	  mkdir -p $(SANITIZE_BUILD)/generated/sounds && cp -a $(BUILD)/generated/sounds/voice $(SANITIZE_BUILD)/generated/sounds/; fi
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$(SANITIZE_FLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
	  $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE)) > /dev/null
	@$(SANITIZE_ENV) cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS) -E '^package[.]'

# A long random play over every screen: `make monkey EVENTS=1000000 SEED=7`; without SEED a new
# one is drawn and printed.
EVENTS ?= 500000
monkey: build
	$(BUILD)/bin/md-monkey --actions $(EVENTS) $(if $(SEED),--seed $(SEED))

bench: build
	$(BUILD)/bin/platform_bench
	@if [ -x $(BUILD)/bin/device_bench ]; then $(BUILD)/bin/device_bench; fi

# The device program's start-up, memory, idle CPU, screen switches and frame times under Xvfb.
bench-device: build
	@tools/bench-device $(BUILD)

clean:
	rm -rf $(BUILD)

# The Debian package, $(BUILD)/mibbet-dorran_VERSION_ARCH.deb, from a tree of its own that builds
# only what is installed, with the distribution's hardening (dpkg-buildflags) and reproducibly:
# file times from SOURCE_DATE_EPOCH (the last commit's, unless given), no path of this machine
# in the program. The build's output goes to a log, shown when it fails.
# The narrations recorded by $(BUILD) are taken along, as for the sanitizer run.
PACKAGE_BUILD ?= build-package
PACKAGE_ENV = DEB_BUILD_MAINT_OPTIONS=hardening=+all \
  SOURCE_DATE_EPOCH=$${SOURCE_DATE_EPOCH:-$$(git log -1 --format=%ct)}
.PHONY: package
package: deps
	@if [ ! -d $(PACKAGE_BUILD)/generated/sounds/voice ] && [ -d $(BUILD)/generated/sounds/voice ]; then \
	  mkdir -p $(PACKAGE_BUILD)/generated/sounds && cp -a $(BUILD)/generated/sounds/voice $(PACKAGE_BUILD)/generated/sounds/; fi
	@mkdir -p $(PACKAGE_BUILD) $(BUILD)
	@{ export $(PACKAGE_ENV) && \
	  cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
	    -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS) -ffile-prefix-map=$(CURDIR)=." \
	    -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON && \
	  cmake --build $(PACKAGE_BUILD) -j $(JOBS) --target mibbet-dorran sounds shirts dist && \
	  rm -f $(PACKAGE_BUILD)/mibbet-dorran_*.deb && (cd $(PACKAGE_BUILD) && cpack -G DEB); } \
	  > $(PACKAGE_BUILD)/make-package.log 2>&1 || { tail -n 30 $(PACKAGE_BUILD)/make-package.log; \
	  echo "make package: the build failed (all of it: $(PACKAGE_BUILD)/make-package.log)"; exit 1; }
	@cp $(PACKAGE_BUILD)/mibbet-dorran_*.deb $(BUILD)/
	@echo "make package: $$(ls $(BUILD)/mibbet-dorran_*.deb)"
