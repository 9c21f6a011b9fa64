if(FUZZ_LIBZIP_FOUND)
  m817_fuzz_target(svc_unzip SOURCES targets/svc_unzip.cpp LIBS svc_classes PkgConfig::FUZZ_LIBZIP
    DEFINES M817_FUZZ_BUILD_DIR="${CMAKE_BINARY_DIR}" NEEDS svc_classes ZIPCTL)
  # The unzip window loads the control library by name.
  if(TARGET fuzz_svc_unzip)
    add_dependencies(fuzz_svc_unzip ZIPCTL)
  endif()
endif()
