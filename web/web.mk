# The browser build, included by the Makefile: `make web` writes build-web/site/ (the page) and
# build-web/smithyard.js (the command line for node); `make web-serve` serves the page on 127.0.0.1;
# `make web-test` plays it in headless chromium and checks the node runner against the native one.

WEB_BUILD ?= build-web
WEB_PORT  ?= 8080
# Emscripten, what fetches and unpacks Debian's source packages (dpkg-dev) and what makes SQLite's single
# source file (tcl); the header-only libraries and the packages whose versions the sources are fetched at.
WEB_PACKAGES := emscripten dpkg-dev tcl cmake fonts-dejavu-core libglm-dev nlohmann-json3-dev libfmt-dev \
                libcli11-dev libtweeny-dev libstb-dev librecast-dev libsqlite3-dev libsdl2-dev libimgui-dev \
                python3
WEB_TEST_PACKAGES := chromium sqlite3
# Emscripten needs Debian's own node modules (acorn) even when another node is first on PATH.
WEB_ENV := NODE_PATH=/usr/share/nodejs

.PHONY: web web-deps web-serve web-test web-figures

web-deps:
	$(call install_missing,$(WEB_PACKAGES))

web: web-deps
	@deps=$$($(WEB_ENV) JOBS=$(JOBS) web/build-deps.sh) && \
	  $(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DSMITHYARD_WEB_DEPS=$$deps \
	    $(CMAKE_ARGS) >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	@echo "The page: $(WEB_BUILD)/site/ (make web-serve); the command line: node $(WEB_BUILD)/smithyard.js"

web-serve: web
	@python3 web/serve.py $(WEB_BUILD)/site --port $(WEB_PORT)

# The page's tests need npm for the pinned browser driver (playwright-core), and Debian's chromium.
web-test: web build
	$(call install_missing,$(WEB_TEST_PACKAGES))
	@command -v npm >/dev/null || { [ "$$(id -u)" = "0" ] && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq npm >/dev/null; } || \
	  { echo "npm is missing: sudo apt-get install npm"; exit 1; }
	@cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null
	@tests/web/node-runner-test.sh $(BUILD)/smithyard $(WEB_BUILD)/smithyard.js
	@node tests/web/page-test.mjs $(WEB_BUILD)/site

# The browser build's figures: wasm size, first frame after page load, a fresh shop's frame.
web-figures: web
	@cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null
	@node tests/web/figures.mjs $(WEB_BUILD)/site
