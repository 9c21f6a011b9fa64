# The encoder's own sources, built into the target so that they are fuzzed
# with coverage.
set(pdfenc_dir ${CMAKE_SOURCE_DIR}/platform/outside/pdfenc)
file(GLOB pdfenc_fuzz_sources CONFIGURE_DEPENDS ${pdfenc_dir}/src/*.cpp)
if(ZINT_LIBRARY AND ZINT_INCLUDE_DIR)
  m817_fuzz_target(pdfenc_input SOURCES targets/pdfenc_input.cpp ${pdfenc_fuzz_sources}
    LIBS pdfenc_api rt ${ZINT_LIBRARY} INCLUDES ${pdfenc_dir}/src ${ZINT_INCLUDE_DIR} NEEDS pdfenc_api)
endif()
