# Configuration: connection file, deployment settings, data-source registration, setup tool, start-up.
knitterm_add_test(tst_config_store CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_config_store.cpp LIBS knitterm_config)
knitterm_add_test(tst_config_settings CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_config_settings.cpp LIBS knitterm_config)
knitterm_add_test(tst_config_dsn CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_config_dsn.cpp LIBS knitterm_config)
knitterm_add_test(tst_config_startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_config_startup.cpp
                  LIBS knitterm_app Qt6::Sql)
knitterm_add_test(tst_config_tool CORE SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_config_tool.cpp
                  LIBS knitterm_config knitterm_db)
add_dependencies(tst_config_tool knitterm-config)
