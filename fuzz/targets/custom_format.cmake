m817_fuzz_target(custom_format SOURCES targets/custom_format.cpp LIBS recfmt_classes NEEDS recfmt_classes)
