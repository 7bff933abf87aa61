cmake_minimum_required(VERSION 3.25)
# Puts the preview page together: the template with the module's script and
# the page's own script inlined, so that one file holds everything.
# The worked example the page opens on travels inside it too, as hex, byte
# for byte.
#   cmake -DTEMPLATE=… -DSCRIPT=… -DMODULE=… -DEXAMPLE=… -DVERSION=… -DOUT=… -P inline_page.cmake
file(READ ${TEMPLATE} page)
file(READ ${EXAMPLE} example HEX)
file(READ ${MODULE} module)
file(READ ${SCRIPT} script)
# A script inside <script> must not close the element early.
string(REPLACE "</script" "<\\/script" module "${module}")
string(REPLACE "</script" "<\\/script" script "${script}")
string(REPLACE "/*MAROVANE_MODULE*/" "${module}" page "${page}")
string(REPLACE "/*MAROVANE_SCRIPT*/" "${script}" page "${page}")
string(REPLACE "/*MAROVANE_EXAMPLE*/" "const EXAMPLE_INI = \"${example}\";" page "${page}")
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")
file(WRITE ${OUT} "${page}")
