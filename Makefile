# make run    optimised build, then the server on port 8080
# make test   sanitizer build, every unit and browser test, format, script and source checks
# make bench  optimised build, load and render benchmarks
JOBS ?= $(shell nproc)
RELEASE := build/release
ASAN := build/asan
CMAKE_FLAGS ?=

.PHONY: run test build-release build-asan unit e2e format-check js-check sources-check format bench fuzz clean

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

test: build-asan format-check js-check sources-check
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)
	@if [ -f e2e/package.json ]; then $(MAKE) --no-print-directory e2e; fi

e2e:
	cd e2e && TARNEL_TEST_SERVER=$(CURDIR)/$(ASAN)/tests/tarnel-test-server npx playwright test

format-check:
	@files=$$(git ls-files --cached --others --exclude-standard '*.cpp' '*.h'); \
	  clang-format --dry-run --Werror $$files && echo "format: ok"

sources-check:
	@scripts/check-sources.sh

format:
	clang-format -i $$(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')

js-check:
	@for f in $$(git ls-files --cached --others --exclude-standard 'src/*.js'); do \
	  node --check $$f || exit 1; done; echo "js: ok"

bench:
	scripts/setup.sh bench
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DTARNEL_TESTS=OFF -DTARNEL_BENCH=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build $(RELEASE) -j $(JOBS) --target tarnel-test-server tarnel-server render_bench
	taskset -c $$(( $$(nproc) - 1 )) $(RELEASE)/bench/render_bench --benchmark_min_time=0.2
	python3 bench/bench.py $(RELEASE)/tests/tarnel-test-server $(RELEASE)/src/cmd/server/tarnel-server

FUZZ := build/fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := fuzz_request fuzz_form fuzz_path fuzz_sniff fuzz_sanitize
fuzz:
	scripts/setup.sh fuzz
	CXX=clang++-14 cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNEL_FUZZ=ON \
	  -DTARNEL_SANITIZE=ON -DTARNEL_TESTS=OFF -DTARNEL_TEST_SERVER=OFF $(CMAKE_FLAGS) >/dev/null
	cmake --build $(FUZZ) -j $(JOBS) --target $(FUZZ_TARGETS)
	@mkdir -p fuzz/artifacts
	@for t in $(FUZZ_TARGETS); do \
	  echo "fuzz: $$t for $(FUZZ_SECONDS)s"; \
	  work=$$(mktemp -d); cp fuzz/corpus/$$t/* $$work/; \
	  dict=; if [ -f fuzz/dict/$$t.dict ]; then dict=-dict=fuzz/dict/$$t.dict; fi; \
	  $(FUZZ)/fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 $$dict \
	    -artifact_prefix=fuzz/artifacts/$$t- $$work >/dev/null 2>fuzz/artifacts/$$t.log \
	    || { tail -40 fuzz/artifacts/$$t.log; rm -rf $$work; exit 1; }; \
	  grep -E 'stat::number_of_executed_units|cov:' fuzz/artifacts/$$t.log | tail -2; \
	  rm -rf $$work; done

clean:
	rm -rf build
