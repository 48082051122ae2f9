# Shared helpers for the project's own targets.

# Warnings as errors for our code only (never for third-party headers, which come in as SYSTEM).
function(kestrim_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# kestrim_small_code(target): a QML module's target is mostly the ahead-of-time compiled bindings
# of its screens, glue that runs once per object made, and nearly every page of it is resident once
# the screens are up. Compiled for size, the application's library is about 1 MB smaller with no
# slower start or scrolling.
function(kestrim_small_code target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Os>)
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

# kestrim_add_feature_qml(target URI uri [SOURCES ...] [LIBS ...] [DEPENDENCIES ...]):
# the QML module of a feature's presentation/ folder. Every .qml file below the calling folder is
# picked up by itself and sits beside the module's qmldir, so the files see each other without
# imports; so are the .h/.cpp files directly in the folder. SOURCES may add C++ types marked QML_ELEMENT / QML_SINGLETON. The module's plugin is
# imported by the application and by the screen test runner (see kestrim_qml_plugin_imports).
function(kestrim_add_feature_qml target)
  cmake_parse_arguments(ARG "" "URI" "SOURCES;LIBS;DEPENDENCIES" ${ARGN})
  file(GLOB_RECURSE _qml CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*.qml")
  list(SORT _qml)
  # C++ QML types (QML_ELEMENT / QML_SINGLETON) sit directly in the folder; state/ is a library of its own.
  file(GLOB _cpp CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*.h" "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  list(SORT _cpp)
  list(APPEND ARG_SOURCES ${_cpp})
  if(NOT _qml AND NOT ARG_SOURCES)
    return()
  endif()
  foreach(_file IN LISTS _qml)
    get_filename_component(_name "${_file}" NAME)
    set_source_files_properties("${_file}" PROPERTIES QT_RESOURCE_ALIAS "${_name}")
  endforeach()
  string(REPLACE "." "/" _uri_path "${ARG_URI}")
  qt_add_library(${target} STATIC)
  qt_add_qml_module(${target}
    URI ${ARG_URI}
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/qml/${_uri_path}"
    DEPENDENCIES QtQuick Kestrim.Ui ${ARG_DEPENDENCIES}
    SOURCES ${ARG_SOURCES}
    QML_FILES ${_qml})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/app")
  target_link_libraries(${target} PUBLIC Qt6::Quick Qt6::Qml kestrim_ui ${ARG_LIBS})
  if(ARG_SOURCES)
    kestrim_warnings(${target})
  endif()
  kestrim_small_code(${target})
  string(REPLACE "." "_" _plugin_class "${ARG_URI}")
  set_property(GLOBAL APPEND PROPERTY KESTRIM_QML_PLUGIN_TARGETS "${target}plugin")
  set_property(GLOBAL APPEND PROPERTY KESTRIM_QML_PLUGIN_CLASSES "${_plugin_class}Plugin")
endfunction()

# kestrim_qml_plugin_imports(target): links every feature QML module into `target` and generates
# the Q_IMPORT_QML_PLUGIN lines their static plugins need. Call after all features are added.
function(kestrim_qml_plugin_imports target)
  get_property(_targets GLOBAL PROPERTY KESTRIM_QML_PLUGIN_TARGETS)
  get_property(_classes GLOBAL PROPERTY KESTRIM_QML_PLUGIN_CLASSES)
  set(_lines "// Generated: imports the static plugins of the feature QML modules.\n#include <QtQml/qqmlextensionplugin.h>\n")
  foreach(_class IN LISTS _classes)
    string(APPEND _lines "Q_IMPORT_QML_PLUGIN(${_class})\n")
  endforeach()
  set(_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_feature_qml_imports.cpp")
  file(CONFIGURE OUTPUT "${_file}" CONTENT "${_lines}")
  target_sources(${target} PRIVATE "${_file}")
  target_link_libraries(${target} PRIVATE ${_targets})
endfunction()
