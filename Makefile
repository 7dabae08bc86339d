# The first two targets are the ones the README gives: each installs what is missing, then builds.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
ARM64_DIR ?= build-arm64
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
CTEST = ctest --output-on-failure -j $(JOBS)

.PHONY: run test bench package clean deps configure build sanitize-test test-arm64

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

package: build
	cd $(BUILD_DIR) && cpack -G DEB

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
