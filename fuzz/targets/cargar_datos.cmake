m817_fuzz_target(cargar_datos SOURCES targets/cargar_datos.cpp LIBS pm_run NEEDS pm_run)
