m817_fuzz_target(multifile SOURCES targets/multifile.cpp LIBS recfmt_files NEEDS recfmt_files)
