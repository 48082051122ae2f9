# The Kestrim.Html QML module: the HtmlView item and its pop-ups (tooltip, context menu), which use
# the Kestrim.Ui kit.
qt_add_library(kestrim_html_qml STATIC)
qt_add_qml_module(kestrim_html_qml
  URI Kestrim.Html
  VERSION 1.0
  RESOURCE_PREFIX /qt/qml
  OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/qml/Kestrim/Html"
  DEPENDENCIES QtQuick Kestrim.Ui
  SOURCES html_view.cpp html_view.h html_accessible.cpp html_accessible.h html_qml_types.h
  QML_FILES HtmlViewPopups.qml)
target_include_directories(kestrim_html_qml PUBLIC "${PROJECT_SOURCE_DIR}/app" "${CMAKE_CURRENT_SOURCE_DIR}")
target_link_libraries(kestrim_html_qml PUBLIC kestrim_html Qt6::Quick Qt6::Qml PRIVATE kestrim_ui)
target_compile_options(kestrim_html_qml PRIVATE -Wall -Wextra)

# Link this (an object library) to make the module importable: it pulls in the static QML plugin.
add_library(kestrim_html_import OBJECT html_import.cpp)
target_link_libraries(kestrim_html_import PUBLIC kestrim_html_qml kestrim_html_qmlplugin)
