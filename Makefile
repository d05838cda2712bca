# The two commands: `make run` (the client against a local authority server; builds the programs
# only) and `make check` (builds everything, runs every test). Both install what is missing first.

BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build programs check run bench format clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

programs: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target programs

check: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

run: programs
	@scripts/run-demo $(BUILD_DIR) $(ARGS)

bench: build
	@for b in $(BUILD_DIR)/bench/*; do [ -f "$$b" ] && [ -x "$$b" ] && "$$b"; done; true
	@bench/client/startup-bench $(BUILD_DIR) 3

format:
	@scripts/check-format --fix

clean:
	@rm -rf $(BUILD_DIR)
