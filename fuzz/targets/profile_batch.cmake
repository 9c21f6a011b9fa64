m817_fuzz_target(profile_batch SOURCES targets/profile_batch.cpp LIBS win NEEDS win)
