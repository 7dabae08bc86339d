# SPDX-License-Identifier: GPL-3.0-or-later
# The first two targets are the ones the README gives: each installs what is missing, then builds.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
ARM64_DIR ?= build-arm64
WINDOWS_DIR ?= build-windows
PACKAGE_DIR ?= build-package
CHECK_PACKAGE_DIR ?= build-check-package
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
CTEST = ctest --output-on-failure -j $(JOBS)

.PHONY: run test bench package check-package clean deps configure build sanitize-test test-arm64
.PHONY: windows test-windows windows-build

run: build
	./$(BUILD_DIR)/kymalo

# Every test twice: in the Release build, then in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, where any report fails the run and whose results and window must be
# those of the Release build, bit for bit and pixel for pixel.
test: TESTING = ON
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

# The model and its tests for 64-bit ARM, with Debian's cross compiler, run under qemu-aarch64: its
# sweep is checked value by value by this machine's build. CI runs this after make test.
test-arm64: TESTING = ON
test-arm64: build
	@scripts/install-deps --arm64
	cmake -S . -B $(ARM64_DIR) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/aarch64-linux-gnu.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DKYMALO_BUILD_PROGRAM=OFF -DBUILD_TESTING=ON \
	  -DKYMALO_REFERENCE_BUILD=$(abspath $(BUILD_DIR))
	cmake --build $(ARM64_DIR) -j $(JOBS)
	cd $(ARM64_DIR) && $(CTEST)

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

# The packages as a Debian packager and a user meet them: built by make package in two clones of
# the last commit, in two folders, under two umasks and two time zones, which must give the same
# bytes; then lintian on the upload, the packaged program's hardening and debug symbols, its
# control fields and files, and in a bare Debian 12 chroot: piuparts, and the program run there,
# whose window must look like this build's. CI runs this after make test-arm64.
check-package: build
	@scripts/install-deps --package
	@scripts/install-deps --check-package
	bash tests/packaging/check-package.sh $(CHECK_PACKAGE_DIR) $(BUILD_DIR)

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
