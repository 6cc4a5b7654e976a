# The formatting check: every C++ file of the project as the committed .clang-format writes it.
# Runs as a test (`cmake -DRAIZ=<source dir> -DCLANG_FORMAT=<program> -P cmake/formato.cmake`).
cmake_policy(VERSION 3.25)
file(GLOB_RECURSE arquivos
  "${RAIZ}/src/*.h" "${RAIZ}/src/*.cpp" "${RAIZ}/tests/*.h" "${RAIZ}/tests/*.cpp"
  "${RAIZ}/bench/*.h" "${RAIZ}/bench/*.cpp" "${RAIZ}/tools/*.cpp" "${RAIZ}/fuzz/*.cpp")
execute_process(COMMAND "${CLANG_FORMAT}" --dry-run --Werror --style=file ${arquivos}
                RESULT_VARIABLE resultado ERROR_VARIABLE erros)
if(NOT resultado EQUAL 0)
  message(FATAL_ERROR "Arquivos fora do formato (rode clang-format -i neles):\n${erros}")
endif()
