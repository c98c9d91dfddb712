# SPDX-License-Identifier: GPL-3.0-or-later
# The README's commands. Each one installs what is missing first.
BUILD      := build
TEST_BUILD := build-test
WINDOWS_BUILD := build-windows
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test bench

run:
	@scripts/install-deps run
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DVADOZOZ_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)
	$(BUILD)/app/vadozoz

test:
	@scripts/install-deps test
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVADOZOZ_SANITIZE=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	rm -f $(TEST_BUILD)/ctest-results.xml
	cd $(TEST_BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --output-junit ctest-results.xml; \
	  status=$$?; $(CURDIR)/scripts/skipped-tests ctest-results.xml; exit $$status

# The Windows program, Vadozoz_10.exe, cross-built with mingw-w64: one static
# 64-bit program that needs only Windows' own DLLs.
WINDOWS_RELEASE_BUILD := build-windows-release
.PHONY: windows
windows:
	@scripts/install-deps windows
	cmake -S . -B $(WINDOWS_RELEASE_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake \
	  -DCMAKE_BUILD_TYPE=MinSizeRel -DVADOZOZ_QT_WINDOW=OFF -DVADOZOZ_TESTS=OFF
	cmake --build $(WINDOWS_RELEASE_BUILD) -j $(JOBS) --target vadozoz_win32
	@ls -l $(WINDOWS_RELEASE_BUILD)/ui/win32/Vadozoz_10.exe

# The Windows setup and the portable zip of that program, reproducibly:
# $(WINDOWS_RELEASE_BUILD)/Vadozoz-VERSION-setup.exe and Vadozoz-VERSION-win64.zip.
.PHONY: package-windows package-windows-test
package-windows: windows
	@scripts/install-deps package-windows
	cmake --build $(WINDOWS_RELEASE_BUILD) --target package_windows

# Installs, starts and removes them under Wine, then builds them again from a
# copy of the sources elsewhere and compares.
package-windows-test: package-windows
	packaging/windows/test-package.sh $(WINDOWS_RELEASE_BUILD) $(WINDOWS_RELEASE_BUILD)/package-test
	packaging/windows/check-reproducible.sh $(WINDOWS_RELEASE_BUILD)

# The core's tests and the Windows program, under Wine: the program on a
# private X display, driven with xdotool as a user drives it.
.PHONY: test-windows
test-windows:
	@scripts/install-deps windows
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake \
	  -DCMAKE_BUILD_TYPE=Debug -DVADOZOZ_QT_WINDOW=OFF -DVADOZOZ_GTEST_SOURCE=/usr/src/googletest
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	rm -f $(WINDOWS_BUILD)/ctest-results.xml
	cd $(WINDOWS_BUILD) && ctest --output-on-failure -j $(JOBS) --output-junit ctest-results.xml; \
	  status=$$?; $(CURDIR)/scripts/skipped-tests ctest-results.xml; exit $$status

# The Windows window's log box beside the bare edit control, cross-built and
# run under Wine on a private X display; Google Benchmark built from
# Debian's source package (scripts/benchmark-source).
WINDOWS_BENCH_BUILD := build-windows-bench
.PHONY: bench-windows
bench-windows:
	@scripts/install-deps windows
	scripts/benchmark-source $(WINDOWS_BENCH_BUILD)/benchmark-source
	cmake -S . -B $(WINDOWS_BENCH_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DVADOZOZ_QT_WINDOW=OFF -DVADOZOZ_TESTS=OFF -DVADOZOZ_BENCH=ON \
	  -DVADOZOZ_BENCHMARK_SOURCE=$(CURDIR)/$(WINDOWS_BENCH_BUILD)/benchmark-source/benchmark-1.7.1
	cmake --build $(WINDOWS_BENCH_BUILD) -j $(JOBS) --target win32_window_bench
	bash ui/win32/tests/on_display.sh $(CURDIR)/$(WINDOWS_BENCH_BUILD)/wine-prefix \
	  $(WINDOWS_BENCH_BUILD)/bench/win32_window_bench.exe --benchmark_report_aggregates_only=true \
	  --benchmark_out=Z:$(CURDIR)/$(WINDOWS_BENCH_BUILD)/bench/win32_window.json --benchmark_out_format=json \
	  $(BENCH_ARGS)

bench:
	@scripts/install-deps bench
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DVADOZOZ_TESTS=OFF -DVADOZOZ_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS)
	$(BUILD)/bench/core_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
	  --benchmark_out=$(BUILD)/bench/core.json --benchmark_out_format=json
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/window_bench --benchmark_repetitions=15 \
	  --benchmark_report_aggregates_only=true \
	  --benchmark_out=$(BUILD)/bench/window.json --benchmark_out_format=json
	$(BUILD)/bench/bench_report $(BUILD)/bench/results.json $(BUILD)/bench/core.json $(BUILD)/bench/window.json

# The Debian package, from the Release build: $(BUILD)/vadozoz_VERSION_<arch>.deb.
.PHONY: package package-test
package:
	@scripts/install-deps package
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DVADOZOZ_TESTS=OFF -DVADOZOZ_SANITIZE=OFF
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && cpack -G DEB

# Builds the package, installs it, starts it under Xvfb, removes it (root).
package-test:
	@scripts/install-deps test package
	packaging/test-package.sh $(BUILD)

# Each libFuzzer target for FUZZ_SECONDS (clang build in build-fuzz/).
FUZZ_SECONDS ?= 60
.PHONY: fuzz
fuzz:
	@scripts/install-deps test
	bash fuzz/run build-fuzz $(FUZZ_SECONDS)
