m817_fuzz_target(recfmt_record SOURCES targets/recfmt_record.cpp LIBS recfmt_classes NEEDS recfmt_classes)
