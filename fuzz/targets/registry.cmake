m817_fuzz_target(registry SOURCES targets/registry.cpp LIBS com NEEDS com)
