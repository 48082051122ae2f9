# Shared helpers for the project's own targets.

# Warnings as errors for our code only (never for third-party headers, which come in as SYSTEM).
function(kestrim_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# kestrim_add_library(name SOURCES ... LIBS ...): a static library of app code (PIC, so app.so can take it).
function(kestrim_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/app")
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  target_compile_definitions(${name} PUBLIC QT_NO_KEYWORDS_WARNING)
  kestrim_warnings(${name})
endfunction()

# kestrim_add_test(name SOURCES ... LIBS ...): a Qt Test executable registered with CTest.
function(kestrim_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  kestrim_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;${ARG_ENV}" TIMEOUT 300)
endfunction()
