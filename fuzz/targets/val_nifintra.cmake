m817_fuzz_target(val_nifintra SOURCES targets/val_nifintra.cpp LIBS genlib_classes NEEDS genlib_classes)
