# The Debian package (CPack's DEB generator): both programs in /usr/bin, the desktop entry and its
# icons so the desktop's menu lists the window, dependencies worked out from the binaries by
# dpkg-shlibdeps. Made by tools/pacotes (and by the test that installs it into a temporary root)
# with `cpack -G DEB` from a build folder whose two programs are built: packaging never builds
# anything, so the normal build and test run pay nothing for it.
# Included by the top CMakeLists on Linux after the targets exist.

include(GNUInstallDirs)
set(MARVESSA_CONTATO "contato@marvessa.com.br" CACHE STRING "Maintainer's e-mail address in the Debian package")
set(_linux_pasta ${PROJECT_SOURCE_DIR}/src/plataforma/linux)

install(TARGETS marvessa marvessa-lote RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
configure_file(${_linux_pasta}/marvessa.desktop.in ${CMAKE_CURRENT_BINARY_DIR}/linux/marvessa.desktop
               @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/linux/marvessa.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(lado 48 256)
  install(FILES ${_linux_pasta}/marvessa-${lado}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${lado}x${lado}/apps RENAME marvessa.png)
endforeach()
# Debian's own documents of a package: its copyright and its changelog, compressed as policy asks
# (gzip -n: no name or time inside, so the package is the same from one build to the next).
set(_doc ${CMAKE_CURRENT_BINARY_DIR}/linux/doc)
file(MAKE_DIRECTORY ${_doc})
set(CPACK_PACKAGE_CONTACT "${MARVESSA_NOME_APP} <${MARVESSA_CONTATO}>")
# The build's date in the changelog (SOURCE_DATE_EPOCH, when set, makes it the same every time).
string(TIMESTAMP MARVESSA_DATA_PACOTE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${_linux_pasta}/changelog.in ${_doc}/changelog @ONLY)
execute_process(COMMAND gzip -n -9 -f -k ${_doc}/changelog)
install(FILES ${_linux_pasta}/copyright ${_doc}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/marvessa)
foreach(pagina marvessa marvessa-lote)
  configure_file(${_linux_pasta}/${pagina}.1.in ${_doc}/${pagina}.1 @ONLY)
  execute_process(COMMAND gzip -n -9 -f -k ${_doc}/${pagina}.1)
  install(FILES ${_doc}/${pagina}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# `cpack` installs what is already built instead of building everything first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marvessa)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${MARVESSA_NOME_APP}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
if(MARVESSA_LOJA_SITE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${MARVESSA_LOJA_SITE}")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mockups de produtos em lote")
# CPack puts the summary first and indents the rest, an empty line becoming Debian's " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Aplica cada arte de uma pasta (e logos fixos) nas areas marcadas de cada
foto de produto e grava as imagens prontas em JPEG ou PNG.

marvessa abre a janela; marvessa-lote gera um modelo salvo sem janela.")
include(CPack)
