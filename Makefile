# Smithyard: `make play` opens the shop in a window, `make run` plays it headless, `make test` runs the
# tests. All install any missing Debian package first (as root), then configure and build.

BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
RUN_ARGS   ?=
PLAY_ARGS  ?=
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
# `make install` and `make deb` build in their own folder, Release and stripped, the programs alone.
RELEASE_BUILD ?= build-release
RELEASE_TYPE  ?= Release
PREFIX        ?= /usr/local
DESTDIR       ?=

# The build's own makes run in other directories; saying so on every line only hides what matters.
MAKEFLAGS += --no-print-directory

PACKAGES := build-essential cmake pkg-config libglm-dev nlohmann-json3-dev libtweeny-dev \
            librecast-dev libsqlite3-dev libfmt-dev libcli11-dev libgtest-dev libgmock-dev \
            libbenchmark-dev sqlite3 libsdl2-dev libepoxy-dev libimgui-dev libstb-dev \
            fonts-dejavu-core xvfb xauth libgl1-mesa-dri clang libclang-rt-14-dev \
            clang-format git \
            dpkg-dev file desktop-file-utils appstream man-db

CLUSTER_PACKAGES := slurm-wlm munge parallel openssh-server openssh-client rsync

.PHONY: all deps configure build test run play bench fuzz format format-check clean release install deb install-test cluster-test

# Installs the Debian packages named in $(1) that are missing (as root), or names them and stops.
define install_missing
	@missing=""; \
	for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = "0" ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing >/dev/null; \
	  else \
	    echo "Missing Debian packages:$$missing"; \
	    echo "Install them with: sudo apt-get install$$missing"; exit 1; \
	  fi; \
	fi
endef

all: build

deps:
	$(call install_missing,$(PACKAGES))

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target smithyard
	@$(BUILD)/smithyard run $(RUN_ARGS)

play: configure
	@cmake --build $(BUILD) -j $(JOBS) --target smithyard
	@$(BUILD)/smithyard play $(PLAY_ARGS)

# The README's Slurm and GNU parallel recipes, run as written on a one-node Slurm and ssh hosts on 127.0.0.1
# (as root: it starts munge, slurmctld, two slurmd and sshd of its own on free ports, and stops them).
cluster-test: configure
	$(call install_missing,$(CLUSTER_PACKAGES))
	@cmake --build $(BUILD) -j $(JOBS) --target smithyard
	@tests/cluster/run.sh $(BUILD)

bench: build
	@$(BUILD)/smithyard_bench

# The content and save loaders under libFuzzer (clang, AddressSanitizer, UBSan), FUZZ_SECONDS each, each on
# its own corpus in $(FUZZ_BUILD), seeded with the shop, a save written by a real run and damaged saves.
fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DSMITHYARD_FUZZ=ON $(CMAKE_ARGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@mkdir -p $(FUZZ_BUILD)/corpus/content $(FUZZ_BUILD)/corpus/save
	@$(FUZZ_BUILD)/fuzz_content -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ_BUILD)/ $(FUZZ_BUILD)/corpus/content content
	@$(FUZZ_BUILD)/fuzz_save -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ_BUILD)/ $(FUZZ_BUILD)/corpus/save fuzz/seeds/save

# The two programs built for installing: Release (RELEASE_TYPE) in RELEASE_BUILD, neither tests nor benchmarks.
release: deps
	@cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=$(RELEASE_TYPE) $(CMAKE_ARGS) >/dev/null
	@cmake --build $(RELEASE_BUILD) -j $(JOBS) --target smithyard smithyard-window

# Installs the game under PREFIX (bin/, share/smithyard/, the desktop entry, icons, man pages, completion).
install: release
	@DESTDIR=$(DESTDIR) cmake --install $(RELEASE_BUILD) --strip --prefix $(PREFIX)

# smithyard_VERSION_ARCH.deb in RELEASE_BUILD, its dependencies read off the libraries the programs link.
deb: release
	@cd $(RELEASE_BUILD) && cpack -G DEB >/dev/null && ls $$PWD/smithyard_*.deb

# Installs into a temporary prefix and plays the installed game from elsewhere, checks the desktop entry,
# metadata, man pages and completion, then builds the .deb, installs it, plays it and purges it.
install-test: deb
	@tests/install/run.sh $(RELEASE_BUILD)

format: deps
	@clang-format -i $$(git ls-files '*.h' '*.cpp')

# What CI checks: every tracked header and source already as `make format` leaves it.
format-check: deps
	@clang-format --dry-run -Werror $$(git ls-files '*.h' '*.cpp')

clean:
	@rm -rf $(BUILD)

include web/web.mk
