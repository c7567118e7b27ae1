# The two commands a newcomer needs: `make run` and `make test`. Both install what is missing.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test package format clean bench pictures

all: build

deps:
	@tools/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The program runs in a folder of its own, beside a copy of its pictures, so that the settings
# file and the logs it writes stay out of the source tree.
run: build
	cd $(BUILD_DIR)/portable && ./vantrelo

# The main build's tests first, since they give the quickest answer; then the sanitizer build
# and the package, each of which builds everything once more. The package's own build leaves its
# tests out here, as the same tests have just passed twice (make package-clean-room runs them in
# the package build).
test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)
	$(MAKE) test-sanitize
	DEB_BUILD_OPTIONS=nocheck DEB_BUILD_PROFILES=nocheck $(MAKE) test-package

# Only the tests of one kind, by their ctest label: make test-label LABEL=widget (unit, widget,
# end-to-end, package).
LABEL ?= unit
.PHONY: test-label
test-label: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) -L '^$(LABEL)$$'

# The libraries, the unit and widget tests and the fuzz corpora once more, in a folder of their
# own, under AddressSanitizer and UndefinedBehaviorSanitizer: any report fails its test. The build
# is unoptimised, because building is what takes the time here. The end-to-end test drives the
# installed program under X and is left to the main build, as are the package's checks.
SANITIZE_BUILD_DIR ?= build-asan
SANITIZE_BUILD_TYPE ?= Debug
SANITIZER_OPTIONS = \
	ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
.PHONY: test-sanitize
test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD_DIR) -DCMAKE_BUILD_TYPE=$(SANITIZE_BUILD_TYPE) \
		-DVANTRELO_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(SANITIZE_BUILD_DIR) -j $(JOBS)
	$(SANITIZER_OPTIONS) ctest --test-dir $(SANITIZE_BUILD_DIR) -L '^(unit|widget)$$' \
		--output-on-failure -j $(JOBS)

# Runs each fuzz target under libFuzzer for FUZZ_SECONDS (make fuzz FUZZ_SECONDS=300), built with
# clang++ in a folder of its own. A finding stops the run and is kept in that folder.
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_SECONDS ?= 30
FUZZ_TARGETS ?= parse_decimal number_format settings_file picture_file
.PHONY: fuzz
fuzz: deps
	@tools/install-deps.sh clang libclang-rt-14-dev
	cmake -S . -B $(FUZZ_BUILD_DIR) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DVANTRELO_FUZZ=ON $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS) --target $(addsuffix _fuzz,$(FUZZ_TARGETS))
	tests/fuzz/run.sh $(FUZZ_BUILD_DIR) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# Checks the number texts for all 2^32 floats on every core (see docs/every-float.md); it takes
# many minutes, so it is no part of `make test`.
EVERY_FLOAT_BUILD_DIR ?= build-every-float
.PHONY: every-float
every-float: deps
	cmake -S . -B $(EVERY_FLOAT_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DVANTRELO_TESTS=OFF \
		-DVANTRELO_EVERY_FLOAT=ON $(CMAKE_FLAGS)
	cmake --build $(EVERY_FLOAT_BUILD_DIR) -j $(JOBS) --target every_float
	$(EVERY_FLOAT_BUILD_DIR)/tools/every_float/every_float

# Measures start-up, a conversion, the number texts and the file writes on this machine and
# writes docs/performance.md. Its own build folder keeps it apart from `make test`.
BENCH_BUILD_DIR ?= build-bench
bench: deps
	@tools/install-deps.sh libbenchmark-dev libxcb-damage0-dev pkg-config strace valgrind x11-apps
	cmake -S . -B $(BENCH_BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DVANTRELO_TESTS=OFF \
		-DVANTRELO_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD_DIR) -j $(JOBS)
	bench/run.sh $(BENCH_BUILD_DIR) docs/performance.md

# The Debian packages, built from the source package in debian/ as Debian builds them: in
# $(PACKAGE_BUILD_DIR)/ the source package (.dsc, the upstream tarball made from the files git
# tracks, .debian.tar.xz), vantrelo_<version>_<arch>.deb with its -dbgsym package, and the
# .changes. Install it with apt-get install ./build-package/vantrelo_*.deb.
PACKAGE_BUILD_DIR ?= build-package
# What debian/control names to build the package and its tests, beyond what deps installs.
PACKAGE_PACKAGES = debhelper libgtest-dev locales-all
package: deps
	@tools/install-deps.sh $(PACKAGE_PACKAGES)
	tools/debian-package.sh $(PACKAGE_BUILD_DIR) -j$(JOBS)

# The packages as lintian (pedantic), the AppStream and desktop-entry validators and man see
# them, and against what `cmake --install` of the main build puts in place.
.PHONY: test-package
test-package: package build
	tests/packaging/package_test.sh $(PACKAGE_BUILD_DIR) $(BUILD_DIR)

# The source package built by sbuild in a chroot that holds only build-essential, made once per
# machine by mmdebstrap from the machine's own archive entries: proves that Build-Depends names
# everything the build and its tests need. Results in $(CLEAN_ROOM_BUILD_DIR)/.
CLEAN_ROOM_BUILD_DIR ?= build-clean-room
CLEAN_ROOM_PACKAGES = debhelper mmdebstrap sbuild uidmap
.PHONY: package-clean-room
package-clean-room: deps
	@tools/install-deps.sh $(CLEAN_ROOM_PACKAGES)
	tools/debian-package.sh $(CLEAN_ROOM_BUILD_DIR) -S -d
	JOBS=$(JOBS) tools/clean-room-build.sh $(CLEAN_ROOM_BUILD_DIR)

# The packages that `make package` (or `make test`) made, made now when there are none: the two
# checks below take the packages as they are, so that CI builds them once.
.PHONY: package-present
package-present:
	@ls $(PACKAGE_BUILD_DIR)/vantrelo_*.changes >/dev/null 2>&1 || $(MAKE) package

# The binary packages built a second time, elsewhere, by another user, in another time zone,
# locale and umask, at another time, and compared byte for byte with those of `make package`.
.PHONY: package-reproducible
REPRODUCIBLE_PACKAGES = diffoscope-minimal faketime
package-reproducible: package-present
	@tools/install-deps.sh $(REPRODUCIBLE_PACKAGES)
	JOBS=$(JOBS) tools/reproducible-package.sh $(PACKAGE_BUILD_DIR)

# The installed package's own test (debian/tests): the program from the menu's command under
# Xvfb, in a fresh chroot made from the clean room's tarball. That tarball keeps no package lists,
# so the first step in the chroot fetches them.
.PHONY: package-autopkgtest
AUTOPKGTEST_PACKAGES = autopkgtest mmdebstrap uidmap
package-autopkgtest: package-present
	@tools/install-deps.sh $(AUTOPKGTEST_PACKAGES)
	autopkgtest --setup-commands='apt-get update' $(PACKAGE_BUILD_DIR)/vantrelo_*.changes -- \
		unshare --tarball "$$(tools/clean-room-chroot.sh)"

# Windows: Qt built for Windows once per machine (in /var/cache/vantrelo, kept between checkouts),
# the program with the mingw toolchain, and in $(WINDOWS_BUILD_DIR)/ the zip and the setup.
# test-windows runs the tests and the program under Wine. Given a certificate, windows signs the
# executables, the DLLs and the setup: make windows WINDOWS_SIGN_PKCS12=cert.p12
# WINDOWS_SIGN_PASSWORD_FILE=password.txt (the file holds the PKCS#12 file's password).
WINDOWS_BUILD_DIR ?= build-windows
WINDOWS_SIGN_PKCS12 ?=
WINDOWS_SIGN_PASSWORD_FILE ?=
# What tools/windows/build-qt.sh builds Qt with (the host's Qt gives moc, rcc and uic), then the
# rest.
QT_WINDOWS_PACKAGES = g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev \
	binutils-mingw-w64-x86-64 ninja-build perl python3 cmake qt6-base-dev qt6-base-dev-tools \
	dpkg-dev
WINDOWS_PACKAGES = $(QT_WINDOWS_PACKAGES) googletest nsis zip unzip \
	wine wine64 fonts-wine x11-xkb-utils osslsigncode openssl
.PHONY: windows test-windows
windows: deps
	@tools/install-deps.sh $(WINDOWS_PACKAGES)
	WINDOWS_SIGN_PKCS12='$(WINDOWS_SIGN_PKCS12)' WINDOWS_SIGN_PASSWORD_FILE='$(WINDOWS_SIGN_PASSWORD_FILE)' \
		tools/windows/build.sh $(WINDOWS_BUILD_DIR) $(CMAKE_FLAGS)

test-windows: windows
	tools/windows/test.sh $(WINDOWS_BUILD_DIR)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails when any C++ file differs from what `make format` would make of it.
.PHONY: format-check
format-check: deps
	clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')

# clang-tidy with the checks in .clang-tidy over every C++ file we build, headers, tests, tools,
# benchmarks and the Windows-only files included; any finding fails the target. The Linux files
# (tidy-linux) are read with the compile commands of a folder of their own (configured with the
# benchmarks, only Qt's moc run in it), the Windows-only ones (tidy-windows) with those of the
# Windows build, which comes first.
TIDY_BUILD_DIR ?= build-tidy
.PHONY: tidy tidy-linux tidy-windows
TIDY_PACKAGES = libbenchmark-dev libxcb-damage0-dev pkg-config
tidy: tidy-linux tidy-windows
tidy-linux: deps
	@tools/install-deps.sh $(TIDY_PACKAGES)
	tools/tidy.sh linux $(TIDY_BUILD_DIR)
tidy-windows: windows
	tools/tidy.sh windows $(WINDOWS_BUILD_DIR)

# Everything from the package archive that the targets CI calls install one by one, in two steps:
# first what Qt for Windows is built with and the source entries it is built from, so that CI can
# build Qt in the background while it installs the rest and runs the Linux checks. The rest comes
# from the package lists that the first step fetched: fetching them again beside Qt's apt-get
# source would change them under it.
.PHONY: deps-qt-windows deps-ci
deps-qt-windows:
	@tools/install-deps.sh --only $(QT_WINDOWS_PACKAGES)
	tools/windows/build-qt.sh --source-entries
deps-ci: deps-qt-windows
	@tools/install-deps.sh --no-update $(PACKAGE_PACKAGES) $(CLEAN_ROOM_PACKAGES) \
		$(REPRODUCIBLE_PACKAGES) $(AUTOPKGTEST_PACKAGES) $(WINDOWS_PACKAGES) $(TIDY_PACKAGES)

# Draws the pictures in Assets/ and the icons in app/icons/ again; see CONTRIBUTING.md.
pictures: build
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/tools/draw_pictures/draw_pictures .

# Every build folder that a target of this file makes. Qt for Windows stays in its cache folder
# outside the checkout, for every checkout on this machine.
clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_BUILD_DIR) $(PACKAGE_BUILD_DIR) $(CLEAN_ROOM_BUILD_DIR) \
		$(FUZZ_BUILD_DIR) $(BENCH_BUILD_DIR) $(EVERY_FLOAT_BUILD_DIR) $(WINDOWS_BUILD_DIR) \
		$(TIDY_BUILD_DIR)
