# knitterm-config trust-server on certificates made by the TDS peer's certificate maker.
find_program(KNITTERM_PYTHON3 NAMES python3 HINTS /usr/bin REQUIRED)
knitterm_add_test(tst_config_trust_server CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_config_trust_server.cpp
                  LIBS knitterm_config knitterm_db)
target_compile_definitions(tst_config_trust_server PRIVATE KNITTERM_PYTHON3="${KNITTERM_PYTHON3}"
  KNITTERM_TDS_TLS="${PROJECT_SOURCE_DIR}/tests/tds/tds_tls.py")
add_dependencies(tst_config_trust_server knitterm-config)
