# make run    optimised build, then the server on port 8080
# make test   sanitizer build, every unit and browser test, format and script checks
# make bench  optimised build, load and render benchmarks
JOBS ?= $(shell nproc)
RELEASE := build/release
ASAN := build/asan
CMAKE_FLAGS ?=

.PHONY: run test build-release build-asan unit e2e format-check js-check format bench fuzz clean

run: build-release
	$(RELEASE)/src/cmd/server/tarnel-server

build-release:
	scripts/setup.sh build
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DTARNEL_TESTS=OFF $(CMAKE_FLAGS) >/dev/null
	cmake --build $(RELEASE) -j $(JOBS) --target tarnel-server

build-asan:
	scripts/setup.sh test
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DTARNEL_SANITIZE=ON -DTARNEL_WERROR=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build $(ASAN) -j $(JOBS)

test: build-asan format-check js-check
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)
	@if [ -f e2e/package.json ]; then $(MAKE) --no-print-directory e2e; fi

e2e:
	cd e2e && TARNEL_TEST_SERVER=$(CURDIR)/$(ASAN)/tests/tarnel-test-server npx playwright test

format-check:
	@files=$$(git ls-files --cached --others --exclude-standard '*.cpp' '*.h'); \
	  clang-format --dry-run --Werror $$files && echo "format: ok"

format:
	clang-format -i $$(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')

js-check:
	@for f in $$(git ls-files --cached --others --exclude-standard 'src/*.js'); do \
	  node --check $$f || exit 1; done; echo "js: ok"

clean:
	rm -rf build
