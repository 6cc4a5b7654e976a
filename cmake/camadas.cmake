# The layering check: each folder of src/ includes only itself and the layers below it, and no layer
# below the window includes Tcl/Tk. Runs when the project is configured (a violation stops the
# configure) and as a test (`cmake -DRAIZ=<source dir> -P cmake/camadas.cmake`).
#
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_policy(VERSION 3.25)  # IN_LIST
endif()

# What each layer may include, besides itself.
set(_camadas_abaixo_plataforma "")
set(_camadas_abaixo_engine "plataforma")
set(_camadas_abaixo_store "plataforma;engine")
set(_camadas_abaixo_logica "plataforma;engine;store")
set(_camadas_abaixo_tk "plataforma")
set(_camadas_abaixo_app "plataforma;engine;store;logica;tk")
set(_camadas_abaixo_cli "plataforma;engine;store;logica")
# Layers that must stay free of Tcl/Tk (they are tested, and run, without a display).
set(_camadas_sem_tk "plataforma;engine;store;logica;cli")

function(marvessa_verificar_camadas raiz)
  set(erros "")
  foreach(camada plataforma engine store logica tk app cli)
    file(GLOB_RECURSE arquivos "${raiz}/src/${camada}/*.h" "${raiz}/src/${camada}/*.cpp")
    set(permitidas ${camada} ${_camadas_abaixo_${camada}})
    foreach(arquivo IN LISTS arquivos)
      file(STRINGS "${arquivo}" linhas REGEX "^[ \t]*#[ \t]*include")
      foreach(linha IN LISTS linhas)
        if(linha MATCHES "#[ \t]*include[ \t]*\"([a-z_]+)/")
          set(alvo "${CMAKE_MATCH_1}")
          if(NOT alvo IN_LIST permitidas)
            file(RELATIVE_PATH rel "${raiz}" "${arquivo}")
            list(APPEND erros "${rel}: a camada '${camada}' inclui '${alvo}' (${linha})")
          endif()
        endif()
        if(camada IN_LIST _camadas_sem_tk AND linha MATCHES "#[ \t]*include[ \t]*[<\"](tcl|tk)[.a-zA-Z]*[>\"]")
          file(RELATIVE_PATH rel "${raiz}" "${arquivo}")
          list(APPEND erros "${rel}: a camada '${camada}' inclui Tcl/Tk (${linha})")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(erros)
    list(JOIN erros "\n  " texto)
    message(FATAL_ERROR "Camadas fora de ordem:\n  ${texto}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  marvessa_verificar_camadas("${RAIZ}")
endif()
