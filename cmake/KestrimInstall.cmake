# What `cmake --install` lays out and how CPack packs it: the program, its application library, the
# desktop entry, the AppStream metadata and the icons. Only the `client` component is installed or
# packed; kestrim-server and the other repository tools have no install rule on purpose.
set(KESTRIM_APP_ID "br.com.kestrimmail.KestrimMail")

install(TARGETS kestrim_mail_host RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT client)
install(TARGETS app
  LIBRARY DESTINATION "${KESTRIM_INSTALL_LIBRARY_DIR}" COMPONENT client
  RUNTIME DESTINATION "${KESTRIM_INSTALL_LIBRARY_DIR}" COMPONENT client)

if(UNIX AND NOT APPLE)
  install(FILES "${PROJECT_SOURCE_DIR}/packaging/linux/${KESTRIM_APP_ID}.desktop"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" COMPONENT client)
  install(FILES "${PROJECT_SOURCE_DIR}/packaging/linux/${KESTRIM_APP_ID}.metainfo.xml"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo" COMPONENT client)
  install(FILES "${PROJECT_SOURCE_DIR}/app/assets/brand/kestrim_symbol.svg"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps" RENAME "${KESTRIM_APP_ID}.svg" COMPONENT client)
  # What Debian asks of every package's documentation folder; the changelog compressed without a
  # time stamp so that the package is reproducible.
  set(_changelog "${CMAKE_BINARY_DIR}/packaging/changelog.gz")
  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/packaging")
  execute_process(COMMAND gzip -9 -n -c "${PROJECT_SOURCE_DIR}/packaging/debian/changelog"
    OUTPUT_FILE "${_changelog}" COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/packaging/debian/changelog")
  install(FILES "${PROJECT_SOURCE_DIR}/packaging/debian/copyright" "${_changelog}"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/kestrim-mail" COMPONENT client)
  set(_manual "${CMAKE_BINARY_DIR}/packaging/kestrim-mail.1.gz")
  execute_process(COMMAND gzip -9 -n -c "${PROJECT_SOURCE_DIR}/packaging/linux/kestrim-mail.1"
    OUTPUT_FILE "${_manual}" COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/packaging/linux/kestrim-mail.1")
  install(FILES "${_manual}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT client)
  # The PNG sizes are committed, drawn from the SVG with
  # `QT_QPA_PLATFORM=offscreen kestrim-render-svg app/assets/brand/kestrim_symbol.svg packaging/icons/N.png N`.
  foreach(_size 16 32 48 64 128 256)
    install(FILES "${PROJECT_SOURCE_DIR}/packaging/icons/${_size}.png"
      DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps" RENAME "${KESTRIM_APP_ID}.png" COMPONENT client)
  endforeach()
endif()

if(WIN32)
  # Qt's libraries, plug-ins and the QML modules the screens import, beside the program. The library
  # is scanned too: it is what uses Qt Quick.
  find_program(KESTRIM_WINDEPLOYQT windeployqt HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" "${Qt6_DIR}/../../../bin" REQUIRED)
  install(CODE "
    foreach(_binary \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/kestrim-mail.exe\"
                    \"\${CMAKE_INSTALL_PREFIX}/${KESTRIM_INSTALL_LIBRARY_DIR}/app.dll\")
      execute_process(COMMAND \"${KESTRIM_WINDEPLOYQT}\" --release --no-translations --no-compiler-runtime
                              --qmldir \"${PROJECT_SOURCE_DIR}/app\"
                              --dir \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\"
                              \"\${_binary}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  " COMPONENT client)
  # The compiler's runtime, which windeployqt was told to leave out: CMake knows it better.
  set(CMAKE_INSTALL_SYSTEM_RUNTIME_COMPONENT client)
  include(InstallRequiredSystemLibraries)
endif()

# Packages: `cpack` in a Release tree (scripts/package on Debian).
set(CPACK_PACKAGE_NAME "kestrim-mail")
set(CPACK_PACKAGE_VENDOR "Kestrim")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Cliente de e-mail para as contas Kestrim")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://kestrimmail.com.br")
set(CPACK_PACKAGE_CONTACT "Equipe Kestrim <suporte@kestrimmail.com.br>")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Kestrim Mail")
set(CPACK_PACKAGE_EXECUTABLES "kestrim-mail;Kestrim Mail")
set(CPACK_COMPONENTS_ALL client)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR "NSIS")
  set(CPACK_NSIS_PACKAGE_NAME "Kestrim Mail")
  set(CPACK_NSIS_DISPLAY_NAME "Kestrim Mail")
  set(CPACK_NSIS_INSTALLED_ICON_NAME "${CMAKE_INSTALL_BINDIR}\\\\kestrim-mail.exe")
  set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/host/windows/kestrim_mail.ico")
  set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/host/windows/kestrim_mail.ico")
  set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
  set(CPACK_NSIS_MODIFY_PATH OFF)
  # Registers the program as a mail client that takes mailto links (Settings → Default apps).
  set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "!include '${PROJECT_SOURCE_DIR}/packaging/windows/register-mailto.nsh'")
  set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "!include '${PROJECT_SOURCE_DIR}/packaging/windows/unregister-mailto.nsh'")
elseif(UNIX AND NOT APPLE)
  set(CPACK_GENERATOR "DEB")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION "mail")
  set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Equipe Kestrim <suporte@kestrimmail.com.br>")
  # The long part only: CPack puts the summary above it and indents it.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Leia as caixas de cada espaço colorido, com abas da caixa de entrada
preenchidas por regras de remetente, busca, mensagens em HTML com imagens
remotas bloqueadas até serem permitidas, anexos, contatos, uma janela
flutuante para escrever e avisos de novas mensagens. Abre links mailto:
de outros programas.")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The application library is loaded at run time from the package's own folder.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${CMAKE_INSTALL_PREFIX}/${KESTRIM_INSTALL_LIBRARY_DIR}")
  # What dpkg-shlibdeps cannot see: the QML modules the screens import (every `import` under app/),
  # the SVG image plug-in (icons) and the window system plug-ins.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qml6-module-qtqml, qml6-module-qtqml-models, qml6-module-qtqml-workerscript, qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-layouts, qml6-module-qtquick-shapes, qml6-module-qtquick-templates, qml6-module-qtquick-window, libqt6svg6, qt6-qpa-plugins")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-roboto, gnome-keyring | kwalletmanager, qt6-wayland")
endif()

include(CPack)
