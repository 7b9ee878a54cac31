# make run   : build and start Pexa (with the printer simulator attached; ARGS="..." adds options)
# make test  : build and run every test   (SANITIZE=address|thread for sanitizer builds)
# make bench : build and run the benchmarks
# make package : build the Debian package pexa_<version>_<arch>.deb here
SANITIZE ?=
BUILD_DIR ?= build$(if $(SANITIZE),-$(SANITIZE))
BUILD_TYPE ?= $(if $(SANITIZE),Debug,RelWithDebInfo)

.PHONY: all deps configure build test run bench fuzz clean package

all: build

deps:
	@bash scripts/install-deps.sh

# Configures only a new build folder or one set up for another build type or
# sanitizer; after that the build re-runs CMake by itself when a CMake file
# changed, so a second `make test` does no build work.
configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ] || \
	    ! grep -qx 'CMAKE_BUILD_TYPE:STRING=$(BUILD_TYPE)' $(BUILD_DIR)/CMakeCache.txt || \
	    ! grep -qx 'PEXA_SANITIZE:STRING=$(SANITIZE)' $(BUILD_DIR)/CMakeCache.txt; then \
	  cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DPEXA_SANITIZE=$(SANITIZE); \
	fi

build: configure
	@cmake --build $(BUILD_DIR) -j $$(nproc)

test: build
	@bash scripts/run-tests.sh $(BUILD_DIR)

run: build
	@bash scripts/run-pexa.sh $(BUILD_DIR) $(ARGS)

bench: build
	@bash bench/run-all.sh $(BUILD_DIR)

clean:
	rm -rf build build-address build-thread

fuzz: deps
	@bash scripts/fuzz.sh $(FUZZ_TARGETS)

package: deps
	@bash scripts/build-package.sh
