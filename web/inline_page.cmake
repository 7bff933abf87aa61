cmake_minimum_required(VERSION 3.25)
# Puts the preview page together: the template with the module's script and
# the page's own scripts inlined, so that one file holds everything.
# The worked example the page opens on travels inside it too, as hex, byte
# for byte.
#   cmake -DTEMPLATE=… -DSCRIPTS=a.js|b.js|… -DMODULE=… -DEXAMPLE=… -DVERSION=… -DOUT=… -P inline_page.cmake
file(READ ${TEMPLATE} page)
file(READ ${EXAMPLE} example HEX)
file(READ ${MODULE} module)
# The page's scripts, in the order given: each may use what those before it
# define.
string(REPLACE "|" ";" scripts "${SCRIPTS}")
set(script "")
foreach(part ${scripts})
  file(READ ${part} text)
  string(APPEND script "${text}\n")
endforeach()
# A script inside <script> must not close the element early.
string(REPLACE "</script" "<\\/script" module "${module}")
string(REPLACE "</script" "<\\/script" script "${script}")
string(REPLACE "/*MAROVANE_MODULE*/" "${module}" page "${page}")
string(REPLACE "/*MAROVANE_SCRIPT*/" "${script}" page "${page}")
string(REPLACE "/*MAROVANE_EXAMPLE*/" "const EXAMPLE_INI = \"${example}\";" page "${page}")
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")
file(WRITE ${OUT} "${page}")
