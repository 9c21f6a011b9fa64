m817_fuzz_target(val_numfijo SOURCES targets/val_numfijo.cpp LIBS genlib_classes NEEDS genlib_classes)
