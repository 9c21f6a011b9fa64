m817_fuzz_target(field_model SOURCES targets/field_model.cpp LIBS recfmt_model NEEDS recfmt_model)
