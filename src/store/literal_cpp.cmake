# marvessa_literal(SAIDA VALOR): VALOR as the inside of a C++ string literal ("..."), whatever the
# build passes: backslashes, quotes and line breaks are escaped, so the value stays one literal.
function(marvessa_literal saida valor)
  string(REPLACE "\\" "\\\\" v "${valor}")
  string(REPLACE "\"" "\\\"" v "${v}")
  string(REPLACE "\n" "\\n" v "${v}")
  string(REPLACE "\r" "\\r" v "${v}")
  string(REPLACE "\t" "\\t" v "${v}")
  set(${saida} "${v}" PARENT_SCOPE)
endfunction()
