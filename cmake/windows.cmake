# What the Windows build adds to the two programs: the window program without a console, each with
# its icon, version information and manifest (per-monitor DPI, long paths, UTF-8 code page).
# Included by the top CMakeLists after the targets exist.

set(_win_pasta ${PROJECT_SOURCE_DIR}/src/plataforma/windows)
set(MARVESSA_ICONE ${_win_pasta}/marvessa.ico)
set(MARVESSA_MANIFESTO ${CMAKE_CURRENT_BINARY_DIR}/windows/marvessa.manifest)
# The version resource's four numbers from the project's version (a part it leaves out is 0).
set(_versao_partes)
foreach(parte MAJOR MINOR PATCH TWEAK)
  if("${PROJECT_VERSION_${parte}}" STREQUAL "")
    list(APPEND _versao_partes 0)
  else()
    list(APPEND _versao_partes ${PROJECT_VERSION_${parte}})
  endif()
endforeach()
list(JOIN _versao_partes "." MARVESSA_VERSAO_4)
list(JOIN _versao_partes "," MARVESSA_VERSAO_VIRGULAS)
configure_file(${_win_pasta}/marvessa.manifest ${MARVESSA_MANIFESTO} @ONLY)

function(marvessa_recursos_windows alvo exe descricao)
  set(MARVESSA_EXE ${exe})
  set(MARVESSA_DESCRICAO "${descricao}")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/windows/${exe}.rc)
  configure_file(${_win_pasta}/programa.rc.in ${rc} @ONLY)
  target_sources(${alvo} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${MARVESSA_ICONE};${MARVESSA_MANIFESTO}")
endfunction()

if(TARGET marvessa)
  set_target_properties(marvessa PROPERTIES WIN32_EXECUTABLE ON)
  marvessa_recursos_windows(marvessa marvessa "${MARVESSA_NOME_APP}: mockups em lote")
endif()
if(TARGET marvessa-lote)
  marvessa_recursos_windows(marvessa-lote marvessa-lote "${MARVESSA_NOME_APP}: lotes sem janela")
endif()
