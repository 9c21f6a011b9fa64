m817_fuzz_target(wmf SOURCES targets/wmf.cpp LIBS print_wmf ui NEEDS print_wmf)
