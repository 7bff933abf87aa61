cmake_minimum_required(VERSION 3.25)
# Puts the preview page together: the template with the module's script and
# the page's own script inlined, so that one file holds everything.
#   cmake -DTEMPLATE=… -DSCRIPT=… -DMODULE=… -DVERSION=… -DOUT=… -P inline_page.cmake
file(READ ${TEMPLATE} page)
file(READ ${MODULE} module)
file(READ ${SCRIPT} script)
# A script inside <script> must not close the element early.
string(REPLACE "</script" "<\\/script" module "${module}")
string(REPLACE "</script" "<\\/script" script "${script}")
string(REPLACE "/*MAROVANE_MODULE*/" "${module}" page "${page}")
string(REPLACE "/*MAROVANE_SCRIPT*/" "${script}" page "${page}")
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")
file(WRITE ${OUT} "${page}")
