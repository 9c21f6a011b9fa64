m817_fuzz_target(seal_key SOURCES targets/seal_key.cpp LIBS svc_classes NEEDS svc_classes)
