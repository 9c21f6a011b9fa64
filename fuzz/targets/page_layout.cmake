m817_fuzz_target(page_layout SOURCES targets/page_layout.cpp LIBS pm_run NEEDS pm_run)
