if(FUZZ_LIBZIP_FOUND)
  m817_fuzz_target(svc_unzip SOURCES targets/svc_unzip.cpp LIBS svc_classes PkgConfig::FUZZ_LIBZIP
    DEFINES M817_FUZZ_BUILD_DIR="${CMAKE_BINARY_DIR}" NEEDS svc_classes ZIPCTL)
  # The unzip window loads the control library by name: built here too, it
  # takes the sanitizers' and the coverage's symbols from the executable.
  if(TARGET fuzz_svc_unzip)
    add_dependencies(fuzz_svc_unzip ZIPCTL)
    target_link_options(fuzz_svc_unzip PRIVATE -rdynamic)
    get_target_property(zipctl_link_options ZIPCTL LINK_OPTIONS)
    list(REMOVE_ITEM zipctl_link_options -Wl,--no-undefined)
    set_target_properties(ZIPCTL PROPERTIES LINK_OPTIONS "${zipctl_link_options}")
  endif()
endif()
