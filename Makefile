BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps configure build run install uninstall package test sanitized-test crash-test bench fuzz clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only the program: the tests and benchmarks are built by the targets that run them.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target picsift
	$(BUILD)/picsift

# Installs under PREFIX (staged under DESTDIR, if given); uninstall removes what the last install put there.
# CMake's own install_manifest.txt will not do for that: a package build rewrites it with the package's files.
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip
	sed 's|^|$(DESTDIR)|' $(BUILD)/install_manifest.txt > $(BUILD)/installed-files.txt

uninstall:
	@[ -f $(BUILD)/installed-files.txt ] || { echo "nothing was installed by make install from $(BUILD)"; exit 1; }
	xargs -d '\n' rm -fv < $(BUILD)/installed-files.txt
	rm $(BUILD)/installed-files.txt

# A Debian package of the installed files, under /usr, in $(BUILD): picsift_VERSION_ARCH.deb.
package: build
	cd $(BUILD) && cpack -G DEB

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory sanitized-test

# The behaviour tests again under AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer:
# any report fails them, and a test that hangs fails after five minutes. The crash test preloads a
# library of its own, which AddressSanitizer will not share the process with.
SANITIZED_BUILD ?= build-asan
SANITIZER_FLAGS = -O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
sanitized-test: deps
	@[ -f $(SANITIZED_BUILD)/build.ninja ] || cmake -S . -B $(SANITIZED_BUILD) -G Ninja -DCMAKE_BUILD_TYPE= \
	  "-DCMAKE_CXX_FLAGS=$(SANITIZER_FLAGS)" "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined"
	$(SANITIZER_ENV) cmake --build $(SANITIZED_BUILD) -j $(JOBS) --target picsift-tests picsift-qpa-tests
	cd $(SANITIZED_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) --timeout 300 -E '^(e2e|install|crash)\.'

# Every operation and undo killed before each call that changes a file, with three photos; then the
# large ones (200 photos onto a card and back, a rename chain, 100 deleted, and the undo of each kind)
# killed at random times. `make test` runs a bounded part of it. Needs root for the card image.
CRASH_RANDOM ?= 10
CRASH_TEST = $(BUILD)/picsift-crash-test --driver $(BUILD)/picsift-crash-driver --shim $(BUILD)/libpicsift-kill-at-call.so
crash-test: configure
	cmake --build $(BUILD) -j $(JOBS) --target picsift-crash-test picsift-crash-driver picsift-kill-at-call
	$(CRASH_TEST) --photos 3 --every 1
	$(CRASH_TEST) --photos 200 --every 0 --random $(CRASH_RANDOM) move-onto-card move-off-card rename-chain-on-card
	$(CRASH_TEST) --photos 100 --every 0 --random $(CRASH_RANDOM) delete delete-on-card
	$(CRASH_TEST) --photos 200 --every 0 --random $(CRASH_RANDOM) undo-move-onto-card undo-copy-onto-card-replacing \
	  undo-rename-chain-on-card
	$(CRASH_TEST) --photos 100 --every 0 --random $(CRASH_RANDOM) undo-delete

bench: build
	$(BUILD)/picsift-bench

# Fuzzes picture loading, libjpeg-turbo built from Debian's source with the same instrumentation
# included, for FUZZ_SECONDS with one job. Each input is written to a file in memory (/dev/shm), as
# pictures are loaded from files. A single allocation beyond the decoder's
# bound (1 GB) fails the run; the RSS limit leaves room for the sanitizers' own memory.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 600
fuzz:
	@bash scripts/install-deps.sh clang libclang-rt-14-dev
	bash scripts/build-fuzz-libjpeg.sh $(FUZZ_BUILD)/libjpeg-turbo
	cmake -S tests/fuzz -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DFUZZ_LIBJPEG=$(abspath $(FUZZ_BUILD))/libjpeg-turbo/install
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	$(FUZZ_BUILD)/make-fuzz-seeds $(FUZZ_BUILD)/seeds
	mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/artifacts
	TMPDIR=/dev/shm $(FUZZ_BUILD)/picsift-fuzz-picture -max_total_time=$(FUZZ_SECONDS) -timeout=30 -rss_limit_mb=2560 \
	  -malloc_limit_mb=1100 -artifact_prefix=$(FUZZ_BUILD)/artifacts/ $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/seeds

clean:
	rm -rf $(BUILD)
