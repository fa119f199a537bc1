# The real executable against the TDS server with certificates: the start-up reasons of an
# encrypted link, and a self-signed server trusted with knitterm-config trust-server.
knitterm_add_test(tst_startup_tls SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_startup_tls.cpp
  LIBS Qt6::Core knitterm_config knitterm_tdspeer)
add_dependencies(tst_startup_tls knitterm-testable knitterm-config)
