m817_fuzz_target(run_ini SOURCES targets/run_ini.cpp LIBS genlib_basic NEEDS genlib_basic)
