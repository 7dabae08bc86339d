# SPDX-License-Identifier: GPL-3.0-or-later
# The first two targets are the ones the README gives: each installs what is missing, then builds.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
WINDOWS_DIR ?= build-windows
PACKAGE_DIR ?= build-package
CHECK_PACKAGE_DIR ?= build-check-package
WEB_DIR ?= build-web
WEB_MODEL_DIR ?= build-web-model
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
CTEST = ctest --output-on-failure -j $(JOBS)

.PHONY: run test bench package check-package clean deps configure build sanitize-test
.PHONY: windows test-windows windows-build
.PHONY: web test-web

run: build
	./$(BUILD_DIR)/kymalo

# Every test twice: in the Release build, then in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, where any report fails the run and whose results and window must be
# those of the Release build, bit for bit and pixel for pixel.
# The benchmarks are built with the tests, not run, so that a change cannot leave them broken.
test: TESTING = ON
test: BENCH = ON
test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen $(CTEST)
	$(MAKE) --no-print-directory sanitize-test

sanitize-test: TESTING = ON
sanitize-test: build
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKYMALO_SANITIZE=ON \
	  -DBUILD_TESTING=ON -DKYMALO_REFERENCE_BUILD=$(abspath $(BUILD_DIR)) $(CMAKE_FLAGS)
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  $(CTEST)

# Every figure on a line of its own with its target; benchmarks print, they assert nothing.
bench: BENCH = ON
bench: build
	@for b in $(BUILD_DIR)/bench/*_bench; do echo "== $$b"; $$b || exit 1; done
	@echo "== the whole program under Xvfb"; bench/whole_program.sh $(BUILD_DIR)/kymalo

# --- Other processors --------------------------------------------------------------------------
# The model and its tests for Debian's other 64-bit architectures, with its cross compilers, run
# under qemu's user-mode emulator in build-ARCH/: each one's sweep is checked value by value by
# this machine's build, and this machine's by each; one line per architecture says how many values
# were compared. s390x is big-endian; Debian 12 has no riscv64 libraries, so scripts/cross-libraries
# builds GMP and MPFR for it from their Debian sources. CI runs test-cpus after make test.
CPUS ?= arm64 ppc64el s390x riscv64
.PHONY: test-cpus test-arm64
test-cpus: TESTING = ON
test-cpus: build
	@scripts/install-deps --cpus $(CPUS)
	@JOBS=$(JOBS) scripts/test-cpus $(BUILD_DIR) $(CPUS)
test-arm64: TESTING = ON
test-arm64: build
	@scripts/install-deps --cpus arm64
	@JOBS=$(JOBS) scripts/test-cpus $(BUILD_DIR) arm64
# ------------------------------------------------------------------------------------------------

# 64-bit Windows: the program cross-built with MinGW-w64 against Qt, QCustomPlot, GMP and MPFR
# cross-built from Debian's source packages (scripts/windows-deps, cached outside the tree), then
# its installer and a portable zip, in $(WINDOWS_DIR)/. make test-windows runs the model's tests
# and the window's under Wine, checks the sweep value by value against this machine's build, and
# installs, runs and uninstalls the installer in a Wine prefix of its own. CI runs it after make
# check-package.
windows-build:
	@scripts/install-deps --windows
	@deps=$$(bash windows/deps.sh) && cmake -S . -B $(WINDOWS_DIR) -G Ninja \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/x86_64-w64-mingw32.cmake -DKYMALO_WINDOWS_DEPS="$$deps" \
	  -DCMAKE_BUILD_TYPE=Release \
	  $(if $(TESTING),-DBUILD_TESTING=ON -DKYMALO_REFERENCE_BUILD=$(abspath $(BUILD_DIR)))
	cmake --build $(WINDOWS_DIR) -j $(JOBS)

windows: windows-build
	bash windows/package.sh $(WINDOWS_DIR)

test-windows: TESTING = ON
test-windows: build
	@$(MAKE) --no-print-directory windows TESTING=ON
	cd $(WINDOWS_DIR) && $(CTEST)
	bash windows/tests/installer_under_wine.sh $(WINDOWS_DIR)

# The Debian source package and the binary packages kymalo and kymalo-dbgsym, built by
# dpkg-buildpackage from debian/ as Debian builds them, into $(PACKAGE_DIR)/.
package:
	@scripts/install-deps --package
	@scripts/build-package $(PACKAGE_DIR)

# The packages as a Debian packager and a user meet them: built by make package in one clone of the
# last commit and by dpkg-buildpackage in another, as a packager builds, in two folders, under two
# umasks, clocks and time zones, which must give the same binary packages byte for byte from the
# same sources; then lintian on the upload, the packaged program's hardening and debug symbols, its
# control fields and files, and in a bare Debian 12 chroot: piuparts, the package's autopkgtest,
# and the program run there, whose window must look like this build's. CI runs this after
# make test-cpus.
check-package: build
	@scripts/install-deps --package
	@scripts/install-deps --check-package
	bash tests/packaging/check-package.sh $(CHECK_PACKAGE_DIR) $(BUILD_DIR)

# The program in a browser, built with Debian's emscripten against Qt, QCustomPlot, GMP and MPFR
# built from their Debian sources into a cache (scripts/build-web-deps): $(WEB_DIR)/site/, a
# folder any web server can serve, and $(WEB_DIR)/Kymalo-VERSION-web.zip. At most eight jobs, as
# for Qt's own build.
WEB_JOBS ?= 8
WEB_TOOLCHAIN = $(abspath $(WEB_DIR))/web-toolchain.cmake
web: deps
	@scripts/install-deps --web
	scripts/build-web-deps $(WEB_DIR)
	cmake -S . -B $(WEB_DIR) -DCMAKE_TOOLCHAIN_FILE=$(WEB_TOOLCHAIN) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(WEB_DIR) -j $(WEB_JOBS)

# The model's tests and its sweep built for the web (in a tree of their own) and run under node,
# the sweep checked value by value by this machine's build; then the site served on the loopback address and used in
# headless Chromium, as a user would. CI runs this after make test-windows.
test-web: TESTING = ON
test-web: build web
	cmake -S . -B $(WEB_MODEL_DIR) -DCMAKE_TOOLCHAIN_FILE=$(WEB_TOOLCHAIN) -DCMAKE_BUILD_TYPE=Release \
	  -DKYMALO_BUILD_PROGRAM=OFF -DBUILD_TESTING=ON -DKYMALO_REFERENCE_BUILD=$(abspath $(BUILD_DIR)) \
	  -DKYMALO_WEB_SITE=$(abspath $(WEB_DIR))/site
	cmake --build $(WEB_MODEL_DIR) -j $(WEB_JOBS)
	cd $(WEB_MODEL_DIR) && $(CTEST)

deps:
	@scripts/install-deps

# The tests and benchmarks are built only by the targets that run them, and stay built from then on.
configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release $(if $(TESTING),-DBUILD_TESTING=ON) \
	  $(if $(BENCH),-DKYMALO_BUILD_BENCH=ON) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) build-*
